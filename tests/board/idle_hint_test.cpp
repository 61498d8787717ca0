// The idle hint's clock on its own: when a hint falls due, and what a held piece and its release
// do to the count.
#include "board/idle_hint.h"

#include <gtest/gtest.h>

namespace {

constexpr float FRAME = 1.0f / 60;

// Frames of 1/60 s until the hint falls due; -1 when it does not within `limit` seconds.
int framesUntilDue(IdleHint& hint, float limit) {
    for (int frame = 1; frame * FRAME <= limit; ++frame) {
        hint.wait(FRAME);
        if (hint.takeDue()) {
            return frame;
        }
    }
    return -1;
}

TEST(IdleHint, FallsDueAfterTheDelayOncePerPause) {
    IdleHint hint;
    const int first = framesUntilDue(hint, IdleHint::DELAY + 1);
    ASSERT_GT(first, 0);
    EXPECT_NEAR(first * FRAME, IdleHint::DELAY, FRAME);
    hint.markShown();
    EXPECT_EQ(framesUntilDue(hint, 3 * IdleHint::DELAY), -1) << "not again while it shows";
    hint.release();
    EXPECT_EQ(framesUntilDue(hint, IdleHint::DELAY + 1), first) << "a release starts a new pause";
}

TEST(IdleHint, AHeldPieceKeepsItAwayAndARestartCountsAnew) {
    IdleHint hint;
    hint.wait(IdleHint::DELAY - 1);
    hint.markShown();
    EXPECT_EQ(framesUntilDue(hint, 2 * IdleHint::DELAY), -1);
    hint.release();
    hint.wait(IdleHint::DELAY - 1);
    hint.restart();
    EXPECT_EQ(hint.idleTime(), 0);
    hint.wait(IdleHint::DELAY - 1);
    EXPECT_FALSE(hint.takeDue()) << "the time before the restart no longer counts";
    hint.wait(1);
    EXPECT_TRUE(hint.takeDue());
}

}  // namespace
