// When composite actions hand over from one child to the next: sequences and repeats pass on
// the time a finished child did not use, so long chains stay on the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/actions/action_factories.h"
#include "engine/assets/animation.h"
#include "tests/engine/scene/director_fixture.h"

namespace eng::testing {
namespace {

class ActionTiming : public DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene_ = startScene();
        node_ = Sprite::create();
        scene_->addChild(node_);
    }
    // Runs frames of 1/60 s, noting at which frame (1 = the first) each callFunc fired.
    std::vector<int> framesOfCalls(Action* (*build)(std::vector<int>& calls, int& frame),
                                   int frames) {
        std::vector<int> calls;
        int frame = 0;
        node_->runAction(build(calls, frame));
        for (frame = 1; frame <= frames; ++frame) {
            director().frame(FRAME);
        }
        return calls;
    }

    Scene* scene_ = nullptr;
    Sprite* node_ = nullptr;
};

Action* mark(std::vector<int>& calls, int& frame) {
    return callFunc([&calls, &frame] { calls.push_back(frame); });
}

TEST_F(ActionTiming, SequenceStepsFollowEachOtherOnTime) {
    const auto calls = framesOfCalls(
        [](std::vector<int>& calls, int& frame) {
            return sequence({mark(calls, frame), delay(0.5f), mark(calls, frame), delay(0.25f),
                             mark(calls, frame), mark(calls, frame)});
        },
        120);
    EXPECT_EQ(calls, (std::vector<int>{1, 30, 45, 45}));
}

TEST_F(ActionTiming, SpawnLastsAsLongAsItsLongestChild) {
    const auto calls = framesOfCalls(
        [](std::vector<int>& calls, int& frame) {
            return sequence(
                {spawn({delay(0.2f), sequence({delay(0.5f), mark(calls, frame)}), delay(0.1f)}),
                 mark(calls, frame)});
        },
        120);
    EXPECT_EQ(calls, (std::vector<int>{30, 30}));
}

TEST_F(ActionTiming, LongSequenceDoesNotDrift) {
    // Fifty waits of 0.11 s (6.6 frames each): rounding each up to whole frames would end on
    // frame 350 instead of 330.
    const auto calls = framesOfCalls(
        [](std::vector<int>& calls, int& frame) {
            std::vector<Action*> steps;
            for (int i = 0; i < 50; ++i) {
                steps.push_back(delay(0.11f));
            }
            steps.push_back(mark(calls, frame));
            return sequence(steps);
        },
        400);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 330, 1);
}

TEST_F(ActionTiming, RepeatPlaysItsCountAndRepeatForeverKeepsTime) {
    struct Case {
        const char* name;
        bool forever;
    };
    for (const Case c : {Case{"repeat", false}, Case{"repeatForever", true}}) {
        SCOPED_TRACE(c.name);
        int count = 0;
        int lastFrame = 0;
        int frame = 0;
        Action* beat = sequence({delay(0.11f), callFunc([&] {
                                     ++count;
                                     lastFrame = frame;
                                 })});
        Action* action = node_->runAction(c.forever ? repeatForever(beat) : repeat(beat, 50));
        // A finished action is released: read its duration while it runs.
        const float duration = action->duration();
        for (frame = 1; frame <= 400; ++frame) {
            director().frame(FRAME);
        }
        if (c.forever) {
            // 400 frames are 6.67 s: 60 beats of 0.11 s.
            EXPECT_EQ(count, 60);
            EXPECT_TRUE(std::isinf(duration));
            EXPECT_EQ(node_->numberOfRunningActions(), 1u);
        } else {
            EXPECT_EQ(count, 50);
            EXPECT_NEAR(lastFrame, 330, 1);
            EXPECT_FLOAT_EQ(duration, 5.5f);
            EXPECT_EQ(node_->numberOfRunningActions(), 0u);
        }
        node_->stopAllActions();
    }
}

TEST_F(ActionTiming, RepeatForeverOfAnInstantActionRunsOnceAFrame) {
    int count = 0;
    node_->runAction(repeatForever(callFunc([&count] { ++count; })));
    runFrames(10);
    EXPECT_EQ(count, 10);
}

TEST_F(ActionTiming, FrameAnimationLoopsEveryFrameCountTimesDelay) {
    Texture* texture = Texture::create("cells.png", 64, 16);
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(SpriteFrame::create(texture, Rect(16.0f * i, 0, 16, 16)));
    }
    // Four frames of 0.1 s: one loop is 0.4 s, 24 frames of the clock.
    Animation* animation = Animation::create(frames, 0.1f);
    node_->runAction(repeatForever(animate(animation)));
    std::vector<int> shown;
    for (int frame = 1; frame <= 24 * 5; ++frame) {
        director().frame(FRAME);
        const auto found = std::find(frames.begin(), frames.end(), node_->spriteFrame());
        ASSERT_NE(found, frames.end());
        shown.push_back(int(found - frames.begin()));
        // Frame i shows during [0.1 i, 0.1 (i + 1)) of each loop.
        EXPECT_EQ(shown.back(), (frame % 24) / 6) << "at frame " << frame;
    }
    EXPECT_EQ(node_->contentSize(), Size(16, 16));
}

TEST_F(ActionTiming, AnimationPlayedOnceStopsOnItsLastFrame) {
    Texture* texture = Texture::create("cells.png", 32, 16);
    SpriteFrame* first = SpriteFrame::create(texture, Rect(0, 0, 16, 16));
    SpriteFrame* last = SpriteFrame::create(texture, Rect(16, 0, 16, 16));
    node_->runAction(animate(Animation::create({first, last}, 0.25f)));
    runFrames(1);
    EXPECT_EQ(node_->spriteFrame(), first);
    runFrames(29);
    EXPECT_EQ(node_->spriteFrame(), last);
    runFrames(60);
    EXPECT_EQ(node_->spriteFrame(), last);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace eng::testing
