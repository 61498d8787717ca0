// Building node trees and timelines from layout files (the format is described in
// resources/README.md, "Layouts"). Files are found through the file utilities and parsed once
// (LayoutCache); every call builds a new tree or timeline.
#pragma once

#include <string>

namespace eng {

class Node;
class Timeline;

// A new, autoreleased tree built from the file and laid out for the file's size. Null, with a
// log line, when the file is missing or is not a layout.
Node* loadLayout(const std::string& path);

// A new, autoreleased timeline of the file, showing frame 0 once it runs: run it on the root of
// a tree from the same file (node->runAction) to animate that tree. Null, with a log line, when
// the file is missing, is not a layout or has no timeline.
Timeline* loadTimeline(const std::string& path);

}  // namespace eng
