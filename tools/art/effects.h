// Celebration art: the praise words shown for a clear of several lines with their glow, the
// combo word, the new-record banner, light rays, sparkles and confetti.
#pragma once

#include <string>

#include "tools/art/canvas.h"

namespace art {

struct PraiseWord {
    // The part of the frame names: "pan_soc_txt_<key>.png".
    const char* key = "";
    const char* text = "";
    Rgb top;
    Rgb bottom;
    Rgb glow;
};

// The word, and its glow ("_s"): the same size, so that one lies exactly over the other; as wide
// as the word needs, up to PRAISE_WIDTH.
inline constexpr int PRAISE_WIDTH = 900;
inline constexpr int PRAISE_HEIGHT = 230;
Canvas praisePicture(const PraiseWord& word);
Canvas praiseGlow(const PraiseWord& word);
// "连击" (combo) in warm lettering; the combo count is a bitmap-font label beside it.
Canvas comboWord();
// A ribbon with "新纪录！" (new record) and a star on either side.
Canvas newRecordBanner();
// Soft rays from the centre, to turn slowly behind a celebration.
Canvas lightRays();
// A four-pointed twinkle.
Canvas sparkle();
// A small paper strip of a cell colour (1 to 6).
Canvas confetti(int colourNumber);

}  // namespace art
