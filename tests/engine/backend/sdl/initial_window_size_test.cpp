/*
 * Checks the window size chosen for a wanted 492 × 844 on several screens. A shrunk size takes
 * nine tenths of the tighter side and scales the other alike: 728 high gives 655, and 655.2 × 492
 * / 844 gives 382.
 */
#include "engine/backend/sdl/initial_window_size.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(InitialWindowSize, ShrinksToTheScreenKeepingItsShapeAndNeverGrows) {
    struct Case {
        const char* name;
        Size usable;
        Size expected;
    };
    const Case cases[] = {
        {"a big screen leaves it alone", {2560, 1400}, {492, 844}},
        {"a 768-high laptop shrinks it by height", {1366, 728}, {382, 655}},
        {"a narrow screen shrinks it by width", {400, 2000}, {360, 618}},
        {"an unknown screen leaves it alone", {0, 0}, {492, 844}},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(initialWindowSize({492, 844}, row.usable), row.expected) << row.name;
    }
}

}  // namespace
}  // namespace eng
