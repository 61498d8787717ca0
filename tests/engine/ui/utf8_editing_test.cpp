/*
 * Checks two functions that find character starts in UTF-8 text, so that deleting or cutting never
 * leaves half a character. One table serves both, with malformed bytes included.
 */
#include "engine/ui/utf8_editing.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

struct EditCase {
    std::string text;
    std::size_t lastStart = 0;
    std::size_t limit = 0;
    // The last cut at or before `limit`: in "a😀" the emoji fills bytes 1 to 4, so a limit of 4
    // falls back to 1.
    std::size_t boundary = 0;
};

// "é" is 2 bytes, "中" 3 and "😀" 4; "\xA9" and "\xE4\xB8" are malformed remains.
const EditCase EDIT_CASES[] = {
    {"", 0, 5, 0},
    {"ab", 1, 1, 1},
    {"aé", 1, 2, 1},
    {"aé", 1, 3, 3},
    {"中中", 3, 5, 3},
    {"中中", 3, 6, 6},
    {"a😀", 1, 4, 1},
    {"a😀", 1, 5, 5},
    {"a\xA9", 1, 2, 2},
    {"a\xE4\xB8", 2, 2, 2},
    {"\xA9\xA9\xA9\xA9\xA9", 4, 3, 3},
};

TEST(Utf8Editing, NeverSplitsACharacter) {
    for (const EditCase& c : EDIT_CASES) {
        SCOPED_TRACE("text of " + std::to_string(c.text.size()) + " bytes, limit " +
                     std::to_string(c.limit));
        EXPECT_EQ(lastCharacterStart(c.text), c.lastStart);
        EXPECT_EQ(characterBoundaryAtOrBefore(c.text, c.limit), c.boundary);
    }
}

}  // namespace
}  // namespace eng
