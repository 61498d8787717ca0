// Finding a system font that covers Chinese as well as Latin text. Fonts come from the system's
// packages, never from the repository.
#pragma once

#include <string>

namespace eng {

// The font file to use for text: $TAVOLIN_FONT when it names a readable file; else the first
// readable file among the known Debian paths of CJK fonts; else what fontconfig's fc-match
// proposes for Chinese. "" when none is found.
std::string findSystemCjkFont();

}  // namespace eng
