/*
 * Moves a playhead through a range of frames in steps of time and checks where it stands and how
 * often it reached the end. play() sets the range and hold() pins one frame, while advance() moves
 * on and returns the ends or wraps passed in that step.
 */
#include "engine/layout/timeline_playhead.h"

#include <gtest/gtest.h>

namespace {

// One frame of the manual clock, as the director passes it: a float 1/60 s turned into frames.
constexpr double ONE_FRAME = double(1.0f / 60.0f) * 60.0;

TEST(TimelinePlayhead, PlayOnceReachesItsEndExactlyOnceAndStaysThere) {
    eng::TimelinePlayhead playhead;
    playhead.play(10, 40, false);
    int ends = 0;
    int framesUntilEnd = 0;
    for (int i = 0; i < 100; ++i) {
        int reached = playhead.advance(ONE_FRAME);
        ends += reached;
        if (reached > 0) {
            framesUntilEnd = i + 1;
        }
    }
    EXPECT_EQ(ends, 1);
    // From 10 to 40 takes 30 steps. The rounding in ONE_FRAME must not make it 29 or 31.
    EXPECT_EQ(framesUntilEnd, 30);
    EXPECT_FALSE(playhead.isPlaying());
    EXPECT_EQ(playhead.currentFrame(), 40);
    EXPECT_EQ(playhead.position(), 40);
}

TEST(TimelinePlayhead, CurrentFrameCountsWholeFramesDespiteFloatFrameTimes) {
    eng::TimelinePlayhead playhead;
    playhead.play(0, 100, false);
    for (int i = 1; i <= 60; ++i) {
        playhead.advance(ONE_FRAME);
        ASSERT_EQ(playhead.currentFrame(), i);
    }
}

TEST(TimelinePlayhead, LoopWrapsToItsStartOncePerLoop) {
    eng::TimelinePlayhead playhead;
    playhead.play(5, 15, true);
    int wraps = 0;
    for (int i = 0; i < 35; ++i) {
        wraps += playhead.advance(ONE_FRAME);
    }
    // The loop is 10 frames long, so 35 steps wrap three times and leave 5 frames, which lands on
    // 5 + 5 = 10.
    EXPECT_EQ(wraps, 3);
    EXPECT_TRUE(playhead.isPlaying());
    EXPECT_EQ(playhead.currentFrame(), 10);
}

TEST(TimelinePlayhead, LongStepCountsEveryWrapAndLandsInsideTheLoop) {
    eng::TimelinePlayhead playhead;
    playhead.play(0, 10, true);
    // 1000003 frames in a loop of 10 make 100000 wraps with 3 frames left over.
    EXPECT_EQ(playhead.advance(1e6 + 3), 100000);
    EXPECT_NEAR(playhead.position(), 3, 1e-3);
}

TEST(TimelinePlayhead, SingleFramePlays) {
    eng::TimelinePlayhead once;
    once.play(60, 60, false);
    EXPECT_TRUE(once.isPlaying());
    // A step of no time does not end the play, even though the playhead already stands on its last
    // frame.
    EXPECT_EQ(once.advance(0), 0);
    EXPECT_EQ(once.advance(ONE_FRAME), 1);
    EXPECT_EQ(once.advance(ONE_FRAME), 0);
    EXPECT_EQ(once.currentFrame(), 60);

    // A looping single frame has no loop to complete: it holds without reporting.
    eng::TimelinePlayhead looping;
    looping.play(7, 7, true);
    EXPECT_EQ(looping.advance(ONE_FRAME * 10), 0);
    EXPECT_EQ(looping.currentFrame(), 7);
}

TEST(TimelinePlayhead, HeldFrameNeverMovesOrEnds) {
    eng::TimelinePlayhead playhead;
    playhead.play(0, 100, true);
    playhead.advance(3);
    // Holding replaces the running loop, so even a step of 500 frames neither moves the playhead
    // nor reports a wrap.
    playhead.hold(45);
    EXPECT_FALSE(playhead.isPlaying());
    EXPECT_EQ(playhead.advance(500), 0);
    EXPECT_EQ(playhead.currentFrame(), 45);
}

}  // namespace
