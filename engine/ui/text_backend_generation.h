// A count that moves whenever the installed text backend may answer differently for the same
// text: another measurer or rasterizer installed, or the installed one now drawing at another
// pixel density. Text labels keep their measured size and texture until it moves or their own
// text changes, so nothing is measured or drawn again on a frame that changes neither.
#pragma once

#include <cstdint>

namespace eng {

// Starts at 1, so that 0 can stand for "never made".
std::uint64_t textBackendGeneration();
void textBackendChanged();

}  // namespace eng
