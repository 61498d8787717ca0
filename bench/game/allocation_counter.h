// Counts the heap allocations of the whole benchmark process: this binary replaces the global
// operator new with one that counts and then allocates as usual.
#pragma once

#include <cstdint>

namespace bench {

// Allocations through operator new since the process started.
std::uint64_t allocationsSoFar();

}  // namespace bench
