// How lines of text sit inside a label's box.
#pragma once

namespace eng {

enum TextHAlignment {
    TEXT_ALIGN_LEFT,
    TEXT_ALIGN_CENTER,
    TEXT_ALIGN_RIGHT,
};

enum TextVAlignment {
    TEXT_VALIGN_TOP,
    TEXT_VALIGN_CENTER,
    TEXT_VALIGN_BOTTOM,
};

}  // namespace eng
