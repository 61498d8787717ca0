// Reads the text of a layout file into a LayoutDescription. Bad data never fails the whole
// file unless it leaves nothing to build: a wrong-typed member is logged and left at its
// default, an unknown member is ignored (all of a file's unknown names are logged in one line).
#pragma once

#include <string>
#include <string_view>

#include "engine/layout/layout_description.h"

namespace eng {

// `source` names the file in log lines. Returns false, with a log line, when the text is not
// JSON, not an object, or has no "root" object; `out` is then untouched.
bool readLayoutDescription(std::string_view text, const std::string& source,
                           LayoutDescription& out);

}  // namespace eng
