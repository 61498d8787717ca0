// Text of the game screen's labels, whichever kind of label a layout gives a name.
#pragma once

#include <string>

namespace eng {
class Node;
}  // namespace eng

// A null node, or one that is no label, is left alone.
void setLabelText(eng::Node* label, const std::string& text);
// Empty for a null node or one that is no label.
std::string labelText(eng::Node* label);
