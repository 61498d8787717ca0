// Keyed one-shot and repeating callbacks and per-frame updates: when they run, how keys replace
// and cancel each other, and what callbacks may do to the scheduler while it walks its lists.
#include "engine/schedule/scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/scene/director_fixture.h"

namespace eng::testing {
namespace {

// Frame numbers (1 = the first frame after scheduling) at which `scheduler` ran a callback.
struct FrameLog {
    // Goes up before each update, so a callback records the number of the frame it runs in and the
    // first frame is 1.
    int frame = 0;
    std::vector<int> calls;
    // The callback holds the address of this log, so the log must neither move nor go away while a
    // scheduler can still run it.
    SchedulerCallback recorder() {
        return [this](float) { calls.push_back(frame); };
    }
};

// Continues from the frame number already in the log, so several runs on one log form a single
// timeline. It advances only this log; tests that feed several logs from one scheduler count the
// frames themselves.
void runScheduler(Scheduler& scheduler, FrameLog& log, int frames, float dt = FRAME) {
    for (int i = 0; i < frames; ++i) {
        ++log.frame;
        scheduler.update(dt);
    }
}

// Two distinct targets; only their addresses matter.
int TARGET_A = 0;
int TARGET_B = 0;

TEST(Scheduler, OneShotRunsOnceWithinOneFrameOfItsDelay) {
    const float delays[] = {0.4f, 0.26f, 0.56f, 0.66f, 0.1f, 0.05f, 2.0f, 0.15f, 1.0f / 60, 0};
    for (float delay : delays) {
        SCOPED_TRACE(delay);
        Scheduler scheduler;
        FrameLog log;
        scheduler.scheduleOnce(log.recorder(), &TARGET_A, delay, "once");
        // 200 frames are 3.3 s, well past the longest delay of 2 s, so a callback that ran twice
        // would be seen.
        runScheduler(scheduler, log, 200);
        ASSERT_EQ(log.calls.size(), 1u);
        const float firedAt = log.calls[0] * FRAME;
        // Never early, and late by less than one frame (a zero delay: the next frame).
        EXPECT_GE(firedAt, delay - 1e-5f);
        // A delay of 0.26 s is 15.6 frames, so it fires on frame 16, about 7 ms late. A zero delay
        // fires on frame 1, a full frame late, and passes only because of the added tolerance.
        EXPECT_LT(firedAt - delay, FRAME + 1e-5f);
        EXPECT_FALSE(scheduler.isScheduled("once", &TARGET_A));
    }
}

// 0.4 s is exactly 24 frames, but summed float frame times need not come to exactly 0.4, and a
// bare comparison could slip to frame 25. The run goes on to 30 so that a late or repeated call
// would be recorded.
TEST(Scheduler, FourTenthsOfASecondAtSixtyFramesIsFrameTwentyFour) {
    Scheduler scheduler;
    FrameLog log;
    scheduler.scheduleOnce(log.recorder(), &TARGET_A, 0.4f, "delaycheck");
    runScheduler(scheduler, log, 30);
    EXPECT_EQ(log.calls, std::vector<int>{24});
}

TEST(Scheduler, SchedulingAPendingKeyReplacesIt) {
    Scheduler scheduler;
    FrameLog first;
    FrameLog second;
    scheduler.scheduleOnce(first.recorder(), &TARGET_A, 0.4f, "checkGameOver1036");
    runScheduler(scheduler, first, 12);
    // Carries the frame number over, so the second log counts from the start of the test. The
    // replacement comes at frame 12 and waits its full 24 frames, which gives 36; the first
    // callback would have run at 24.
    second.frame = first.frame;
    scheduler.scheduleOnce(second.recorder(), &TARGET_A, 0.4f, "checkGameOver1036");
    runScheduler(scheduler, second, 60);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls, std::vector<int>{36});
}

// An entry is identified by its key and its target together: the same key on another target and
// another key on the same target both survive the cancel.
TEST(Scheduler, CancelByKeyLeavesOtherKeysAndTargetsAlone) {
    Scheduler scheduler;
    FrameLog cancelled, otherKey, otherTarget;
    scheduler.scheduleOnce(cancelled.recorder(), &TARGET_A, 0.1f, "delaycheck");
    scheduler.scheduleOnce(otherKey.recorder(), &TARGET_A, 0.1f, "checkPreBlock");
    scheduler.scheduleOnce(otherTarget.recorder(), &TARGET_B, 0.1f, "delaycheck");
    EXPECT_TRUE(scheduler.isScheduled("delaycheck", &TARGET_A));
    scheduler.unschedule("delaycheck", &TARGET_A);
    // Cancelling a key that was never scheduled has no effect.
    scheduler.unschedule("never scheduled", &TARGET_A);
    EXPECT_FALSE(scheduler.isScheduled("delaycheck", &TARGET_A));
    EXPECT_TRUE(scheduler.isScheduled("delaycheck", &TARGET_B));
    FrameLog clock;
    for (int i = 0; i < 20; ++i) {
        // One update serves all three logs, so their frame numbers are advanced by hand to stay
        // equal.
        ++cancelled.frame, ++otherKey.frame, ++otherTarget.frame;
        scheduler.update(FRAME);
    }
    EXPECT_TRUE(cancelled.calls.empty());
    EXPECT_EQ(otherKey.calls, std::vector<int>{6});
    EXPECT_EQ(otherTarget.calls, std::vector<int>{6});
}

// The repeat count is the number of calls after the first. With 0.5 s of delay, 0.1 s of interval
// and a repeat of 2 there are three calls, at frames 30, 36 and 42.
TEST(Scheduler, RepeatingCallbacksKeepTheirIntervalWithoutDrift) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        std::vector<int> expectedFrames;
    };
    const Case cases[] = {
        // Every 0.05 s with no initial delay: the first call after one interval.
        {"ticker", 0.05f, SCHEDULE_REPEAT_FOREVER, 0, 30, {3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},
        {"every frame", 0, SCHEDULE_REPEAT_FOREVER, 0, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"two more after a delay", 0.1f, 2, 0.5f, 120, {30, 36, 42}},
        {"an interval that is no whole number of frames", 0.11f, 4, 0, 120, {7, 14, 20, 27, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler scheduler;
        FrameLog log;
        scheduler.schedule(log.recorder(), &TARGET_A, c.interval, c.repeat, c.delay, "tick");
        runScheduler(scheduler, log, c.frames);
        // At 0.11 s the calls are due after 6.6, 13.2, 19.8, 26.4 and 33 frames, each rounded up
        // to the next whole frame. The gaps alternate between 7 and 6, because the time left over
        // is carried on; restarting the interval at every call would give 7 each time.
        EXPECT_EQ(log.calls, c.expectedFrames);
    }
}

// An error too small to see in 30 frames adds up over 6000, so the exact count and the frame of
// the last call both matter: three frames a call make 2000 calls.
TEST(Scheduler, LongRepeatStaysOnTime) {
    Scheduler scheduler;
    FrameLog log;
    scheduler.schedule(log.recorder(), &TARGET_A, 0.05f, SCHEDULE_REPEAT_FOREVER, 0, "tick");
    runScheduler(scheduler, log, 6000);
    // 100 s of 0.05 s: 2000 calls, the last on the final frame.
    EXPECT_EQ(log.calls.size(), 2000u);
    EXPECT_EQ(log.calls.back(), 6000);
}

TEST(Scheduler, CallbackMayCancelAndRescheduleItsOwnKey) {
    Scheduler scheduler;
    FrameLog log;
    // A named std::function, captured by reference, lets the callback schedule itself again.
    std::function<void(float)> rearm = [&](float) {
        log.calls.push_back(log.frame);
        // The key cancelled here belongs to the callback that is running, and the same key is then
        // scheduled anew from within it.
        scheduler.unschedule("chain", &TARGET_A);
        // The call has already been logged, so the fourth one finds a size of 4 and ends the chain
        // at frame 24.
        if (log.calls.size() < 4) {
            scheduler.scheduleOnce(rearm, &TARGET_A, 0.1f, "chain");
        }
    };
    scheduler.scheduleOnce(rearm, &TARGET_A, 0.1f, "chain");
    runScheduler(scheduler, log, 60);
    EXPECT_EQ(log.calls, (std::vector<int>{6, 12, 18, 24}));
    EXPECT_FALSE(scheduler.isScheduled("chain", &TARGET_A));
}

TEST(Scheduler, RepeatingCallbackMayReplaceItselfWhileRunning) {
    Scheduler scheduler;
    FrameLog log;
    FrameLog replacement;
    scheduler.schedule(
        [&](float) {
            log.calls.push_back(log.frame);
            // Brings the second log to the current frame, since the replacement's interval starts
            // here: 3 + 6 = 9, then 15. The next call, at 21, falls outside the 20 frames run.
            replacement.frame = log.frame;
            scheduler.schedule(replacement.recorder(), &TARGET_A, 0.1f, SCHEDULE_REPEAT_FOREVER, 0,
                               "tick");
        },
        &TARGET_A, 0.05f, SCHEDULE_REPEAT_FOREVER, 0, "tick");
    for (int i = 0; i < 20; ++i) {
        ++log.frame, ++replacement.frame;
        scheduler.update(FRAME);
    }
    EXPECT_EQ(log.calls, std::vector<int>{3});
    EXPECT_EQ(replacement.calls, (std::vector<int>{9, 15}));
}

// Callbacks run in place, so what they capture must outlive their own replacement and a cancel
// of everything (the sanitizers see a callback freed while it runs).
TEST(Scheduler, UpdateMayReplaceItselfAndCancelEverythingWhileRunning) {
    Scheduler scheduler;
    std::vector<std::string> calls;
    // Longer than the strings that std::string keeps inside itself, so the captured copy has its
    // text on the heap, where the sanitizers can see a read after it has been freed.
    const std::string first = "first update, still readable after replacing itself";
    scheduler.scheduleUpdate(
        [&, first](float) {
            scheduler.scheduleUpdate([&](float) { calls.push_back("replacement"); }, &TARGET_A);
            calls.push_back(first);
            // Cancels the replacement as well, before it has run, so the second update calls
            // nothing and the list holds only the two copies of `first`.
            scheduler.unscheduleAll();
            calls.push_back(first);
        },
        &TARGET_A);
    scheduler.update(FRAME);
    scheduler.update(FRAME);
    EXPECT_EQ(calls, (std::vector<std::string>{first, first}));
    EXPECT_FALSE(scheduler.isUpdateScheduled(&TARGET_A));
}

// Both entries are due on frame 6, and the one scheduled first runs first. The second is cancelled
// while the scheduler is already working through that frame, and must still be skipped.
TEST(Scheduler, CallbackMayCancelAnotherDueInTheSameFrame) {
    Scheduler scheduler;
    FrameLog log;
    scheduler.scheduleOnce([&](float) { scheduler.unschedule("second", &TARGET_A); }, &TARGET_A,
                           0.1f, "first");
    scheduler.scheduleOnce(log.recorder(), &TARGET_A, 0.1f, "second");
    runScheduler(scheduler, log, 30);
    EXPECT_TRUE(log.calls.empty());
}

TEST(Scheduler, EntryAddedDuringAFrameFirstRunsOnTheNextFrame) {
    Scheduler scheduler;
    FrameLog log;
    scheduler.scheduleOnce(
        [&](float) {
            scheduler.scheduleOnce(log.recorder(), &TARGET_A, 0, "added");
            scheduler.scheduleUpdate(log.recorder(), &TARGET_B);
        },
        &TARGET_A, 0.05f, "adder");
    runScheduler(scheduler, log, 5);
    // The adder runs on frame 3 and nothing it adds runs in that frame, not even the entry with no
    // delay. On frame 4 the one-shot and the update both run, and on frame 5 only the update.
    EXPECT_EQ(log.calls, (std::vector<int>{4, 4, 5}));
}

TEST(Scheduler, PerFrameUpdateGetsTheFrameTime) {
    Scheduler scheduler;
    std::vector<float> received;
    scheduler.scheduleUpdate([&](float dt) { received.push_back(dt); }, &TARGET_A);
    // The times include a zero and a long half second. They have to arrive unchanged, neither
    // skipped nor clamped, so the comparison below is exact.
    for (float dt : {FRAME, 0.5f, 0.0f, 1.0f / 30}) {
        scheduler.update(dt);
    }
    EXPECT_EQ(received, (std::vector<float>{FRAME, 0.5f, 0.0f, 1.0f / 30}));
    scheduler.unscheduleUpdate(&TARGET_A);
    scheduler.update(FRAME);
    EXPECT_EQ(received.size(), 4u);
}

// The one-shot needs 12 frames, 6 of which pass before the pause. The 100 paused frames move the
// log's number to 106 but not the entry, so the remaining 6 frames end at 112.
TEST(Scheduler, PausedTargetKeepsItsProgress) {
    Scheduler scheduler;
    FrameLog log;
    scheduler.scheduleOnce(log.recorder(), &TARGET_A, 0.2f, "once");
    scheduler.scheduleUpdate(log.recorder(), &TARGET_A);
    runScheduler(scheduler, log, 6);
    scheduler.pauseTarget(&TARGET_A);
    runScheduler(scheduler, log, 100);
    EXPECT_EQ(log.calls.size(), 6u);
    scheduler.resumeTarget(&TARGET_A);
    runScheduler(scheduler, log, 6);
    // Six more updates, and the one-shot six frames after its pause.
    EXPECT_EQ(log.calls.size(), 13u);
    // The last update and the one-shot fall on the same frame, hence two entries with this number.
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), 112), 2);

    scheduler.unscheduleAllForTarget(&TARGET_A);
    EXPECT_FALSE(scheduler.isTargetPaused(&TARGET_A));
    EXPECT_FALSE(scheduler.isUpdateScheduled(&TARGET_A));
}

using NodeScheduling = DirectorTest;

TEST_F(NodeScheduling, NodeCallbackMayDestroyItsNodeAndItsOtherCallbacksAreSkipped) {
    Scene* scene = startScene();
    CountedNode* node = CountedNode::create();
    scene->addChild(node);
    int laterCalls = 0;
    node->scheduleOnce([node](float) { node->removeFromParent(); }, 0.1f, "remove");
    // Due on the same frame as the removal. By then the first callback has destroyed the node, so
    // this one has to be dropped in the middle of the scheduler's walk.
    node->scheduleOnce([&laterCalls](float) { ++laterCalls; }, 0.1f, "same frame");
    node->scheduleUpdate();
    runFrames(10);
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(laterCalls, 0);
}

// Adds up the frame times it is given, so its total is the time it was actually updated for.
class Ticker : public Node {
  public:
    static Ticker* create() { return createObject<Ticker>(); }
    void update(float dt) override { total += dt; }
    float total = 0;
};

TEST_F(NodeScheduling, UpdateRunsOnlyWhileTheNodeIsInTheRunningScene) {
    Scene* scene = startScene();
    Ticker* ticker = Ticker::create();
    // Keeps the ticker alive through the ten frames before it has a parent, and readable at the
    // end.
    ticker->retain();
    ticker->scheduleUpdate();
    runFrames(10);
    EXPECT_EQ(ticker->total, 0);
    scene->addChild(ticker);
    runFrames(30);
    // 30 frames are half a second; had the ten frames outside the scene counted, the total would
    // be about 0.67.
    EXPECT_NEAR(ticker->total, 0.5, 1e-5);
    ticker->unscheduleUpdate();
    runFrames(30);
    EXPECT_NEAR(ticker->total, 0.5, 1e-5);
    ticker->release();
}

TEST_F(NodeScheduling, UnscheduleAllCallbacksCancelsKeysAndUpdate) {
    Scene* scene = startScene();
    Ticker* ticker = Ticker::create();
    scene->addChild(ticker);
    int calls = 0;
    ticker->scheduleUpdate();
    ticker->schedule([&calls](float) { ++calls; }, 0.1f, "repeat");
    ticker->scheduleOnce([&calls](float) { ++calls; }, 0.2f, "once");
    EXPECT_TRUE(ticker->isScheduled("repeat"));
    ticker->unscheduleAllCallbacks();
    EXPECT_FALSE(ticker->isScheduled("repeat"));
    EXPECT_FALSE(ticker->isScheduled("once"));
    // A full second, well past both the 0.1 s and the 0.2 s callback.
    runFrames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ticker->total, 0);
}

}  // namespace
}  // namespace eng::testing
