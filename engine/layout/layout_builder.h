// Turns a layout description into a tree of nodes.
#pragma once

#include <string>

#include "engine/layout/layout_description.h"
#include "engine/layout/layout_root.h"

namespace eng {

// A new, autoreleased tree for the description of the file `path` (named in log lines), laid
// out for the file's size. Embedded files are taken from the layout cache.
LayoutRoot* buildLayout(const LayoutDescription& description, const std::string& path);

}  // namespace eng
