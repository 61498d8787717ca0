/*
 * Runs a Timeline as an action on a node tree built from JSON and checks what the nodes show,
 * frame by frame, and when the callbacks fire. The fixture reads the POPUP layout, builds its
 * nodes into a running scene and starts the timeline on the root. From there tests either jump
 * with showFrame() or play a range and let the director step the time. The director is shared by
 * the whole process, so it is reset before and after each test.
 */
#include "engine/layout/timeline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/release_pool.h"
#include "engine/layout/layout_builder.h"
#include "engine/layout/layout_reader.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"

namespace {

using eng::Node;
using eng::Timeline;

// The time of one timeline frame in seconds, so one director step of this length moves a playing
// timeline on by one frame.
constexpr float FRAME = 1.0f / 60;

// A panel with a title and a badge; the root tints, the panel moves through every kind of
// segment, the title scales (and turns, found by its path), the badge fades in and then shows.
const char* const POPUP = R"({
  "size": [984, 1688],
  "root": {"name": "popup", "children": [
    {"name": "panel", "children": [{"type": "sprite", "name": "title"}]},
    {"type": "sprite", "name": "badge"}]},
  "timeline": {
    "duration": 101,
    "animations": {"in": [0, 45], "out": [46, 100], "pulse": [10, 20]},
    "tracks": [
      {"node": "panel", "property": "position", "keyframes": [
        {"frame": 0, "value": [0, 0]},
        {"frame": 30, "value": [300, 600], "ease": "easeOut"},
        {"frame": 60, "value": [600, 0], "ease": "constant"},
        {"frame": 90, "value": [0, 0]}]},
      {"node": "title", "property": "scale", "keyframes": [
        {"frame": 0, "value": 0.5, "ease": "cubicOut"},
        {"frame": 45, "value": 1.5, "ease": "easeIn"},
        {"frame": 100, "value": 1}]},
      {"node": "panel/title", "property": "rotation", "keyframes": [
        {"frame": 0, "value": 0}, {"frame": 100, "value": 360}]},
      {"node": "badge", "property": "opacity", "keyframes": [
        {"frame": 0, "value": 0, "ease": "easeInOut"}, {"frame": 40, "value": 255}]},
      {"node": "badge", "property": "visible", "keyframes": [
        {"frame": 0, "value": false}, {"frame": 50, "value": true}]},
      {"property": "color", "keyframes": [
        {"frame": 0, "value": [0, 0, 0]}, {"frame": 100, "value": [200, 100, 20]}]}
    ]}
})";

class TimelineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::shared().reset();
        scene_ = eng::Scene::create();
        eng::Director::shared().runWithScene(scene_);
        // A frame of zero seconds runs the director once with the new scene before anything is
        // timed.
        eng::Director::shared().frame(0);
        ASSERT_TRUE(eng::readLayoutDescription(POPUP, "popup.csb", description_));
        root_ = eng::buildLayout(description_, "popup.csb");
        // The root joins the running scene before the action starts, because the director's steps
        // reach the timeline through that scene.
        scene_->addChild(root_);
        timeline_ = Timeline::create(*description_.timeline);
        root_->runAction(timeline_);
    }
    void TearDown() override { eng::Director::shared().reset(); }

    // Steps one frame at a time instead of once with the total, so callbacks fire at the frame
    // where the game would see them.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            eng::Director::shared().frame(FRAME);
        }
    }
    // Looks a node up by names joined with slashes, starting below the root. For "panel/title" it
    // first finds "panel", then sets start to 6 and finds "title" below it. An empty path gives
    // the root, and a name that is not found ends the walk with null.
    Node* node(const std::string& path) {
        Node* found = root_;
        std::size_t start = 0;
        while (found && start < path.size()) {
            std::size_t slash = path.find('/', start);
            std::size_t end = slash == std::string::npos ? path.size() : slash;
            found = found->getChildByName(path.substr(start, end - start));
            start = end + 1;
        }
        return found;
    }

    eng::LayoutDescription description_;
    // These pointers do not keep anything alive. Once a test has removed the root from the scene,
    // root_ and timeline_ must not be used again.
    eng::Scene* scene_ = nullptr;
    Node* root_ = nullptr;
    Timeline* timeline_ = nullptr;
};

struct FrameValues {
    int frame;
    eng::Vec2 panelPosition;
    float titleScale;
    float titleRotation;
    int badgeOpacity;
    bool badgeVisible;
    eng::Color3B rootColor;
};

class TimelineShowFrame : public TimelineTest, public ::testing::WithParamInterface<FrameValues> {};

TEST_P(TimelineShowFrame, ShowsExactlyThatFramesValues) {
    const FrameValues& expected = GetParam();
    // Showing a frame needs no time to pass: the nodes have their values as soon as the call
    // returns.
    timeline_->showFrame(expected.frame);
    EXPECT_EQ(timeline_->currentFrame(), expected.frame);
    Node* panel = node("panel");
    Node* title = node("panel/title");
    Node* badge = node("badge");
    EXPECT_NEAR(panel->position().x, expected.panelPosition.x, 1e-3);
    EXPECT_NEAR(panel->position().y, expected.panelPosition.y, 1e-3);
    EXPECT_NEAR(title->scaleX(), expected.titleScale, 1e-4);
    EXPECT_NEAR(title->scaleY(), expected.titleScale, 1e-4);
    EXPECT_NEAR(title->rotation(), expected.titleRotation, 1e-3);
    // The opacity is turned into an int so that a failure prints a number and not a character.
    EXPECT_EQ(int(badge->opacity()), expected.badgeOpacity);
    EXPECT_EQ(badge->isVisible(), expected.badgeVisible);
    EXPECT_EQ(root_->color(), expected.rootColor);
}

// Some values are easier to trust when worked out. At frame 45 the panel is halfway from (300,
// 600) to (600, 0); ease-out turns 0.5 into 0.75, which gives (525, 150). The title's last scale
// segment runs over 55 frames from 45 to 100, so frame 60 is at 15/55 = 3/11, and ease-in squares
// that to 9/121. The badge's opacity at frame 15 comes to 71.7 and must be rounded to 72, not cut
// to 71.
INSTANTIATE_TEST_SUITE_P(
    AcrossKeyframes, TimelineShowFrame,
    ::testing::Values(
        FrameValues{0, {0, 0}, 0.5f, 0, 0, false, {0, 0, 0}},
        // Linear position, cubic-out scale at t = 1/3, ease-in-out opacity at t = 3/8 (71.7).
        FrameValues{15, {150, 300}, 0.5f + 19.0f / 27, 54, 72, false, {30, 15, 3}},
        // Ease-out position at t = 1/2, the scale's keyframe, opacity held after its last.
        FrameValues{45, {525, 150}, 1.5f, 162, 255, false, {90, 45, 9}},
        // Ease-in scale at t = 3/11; visibility switched on at 50.
        FrameValues{60, {600, 0}, 1.5f - 0.5f * 9 / 121, 216, 255, true, {120, 60, 12}},
        // The constant segment holds its value until the next keyframe.
        FrameValues{75, {600, 0}, 1.5f - 0.5f * 36 / 121, 270, 255, true, {150, 75, 15}},
        FrameValues{90, {0, 0}, 1.5f - 0.5f * 81 / 121, 324, 255, true, {180, 90, 18}},
        FrameValues{100, {0, 0}, 1, 360, 255, true, {200, 100, 20}}),
    [](const ::testing::TestParamInfo<FrameValues>& info) {
        return "Frame" + std::to_string(info.param.frame);
    });

TEST_F(TimelineTest, ShownFrameStaysWithoutCallingBack) {
    int calls = 0;
    timeline_->setAnimationEndCallback([&](const std::string&) { ++calls; });
    timeline_->play("in", false);
    frames(5);
    // Showing a frame breaks off the running "in". An animation that is cut short has not ended,
    // so its callback must not fire, then or during the frames that follow.
    timeline_->showFrame(60);
    frames(30);
    EXPECT_FALSE(timeline_->isPlaying());
    EXPECT_EQ(timeline_->currentFrame(), 60);
    EXPECT_EQ(node("panel")->position(), eng::Vec2(600, 0));
    EXPECT_EQ(calls, 0);
}

TEST_F(TimelineTest, HeldOrFinishedTimelineLeavesTheGamesChangesAlone) {
    timeline_->showFrame(60);
    // Stands for the game moving a node by itself. A held timeline that wrote its values again on
    // each step would put the panel back to (600, 0).
    node("panel")->setPosition(eng::Vec2(1, 2));
    frames(3);
    EXPECT_EQ(node("panel")->position(), eng::Vec2(1, 2));

    timeline_->playFrames(0, 2, false);
    // Two steps finish the range. The badge is hidden on all of its frames, so a finished timeline
    // that kept writing would hide it again after the next line.
    frames(2);
    node("badge")->setVisible(true);
    frames(3);
    EXPECT_TRUE(node("badge")->isVisible());
}

TEST_F(TimelineTest, NamedAnimationPlaysItsRangeOnceAndCallsBackOnce) {
    std::vector<std::string> ended;
    int inEnded = 0;
    int outEnded = 0;
    timeline_->setAnimationEndCallback([&](const std::string& name) { ended.push_back(name); });
    timeline_->setAnimationEndCallback("in", [&] { ++inEnded; });
    timeline_->setAnimationEndCallback("out", [&] { ++outEnded; });

    ASSERT_TRUE(timeline_->play("in", false));
    // The start frame shows at once, before any time passes.
    EXPECT_EQ(node("panel")->position(), eng::Vec2(0, 0));
    EXPECT_EQ(timeline_->animationName(), "in");
    // One step short of the end, since "in" covers 45 steps from frame 0 to 45. The next step must
    // be the one that fires the callback.
    frames(44);
    EXPECT_TRUE(timeline_->isPlaying());
    EXPECT_EQ(timeline_->currentFrame(), 44);
    EXPECT_EQ(inEnded, 0);
    frames(1);
    EXPECT_EQ(inEnded, 1);
    EXPECT_FALSE(timeline_->isPlaying());
    // Long enough to run through "out" as well, which starts one frame later. The play has to stop
    // at the end of its own range and must not report the end a second time.
    frames(120);
    EXPECT_EQ(inEnded, 1);
    EXPECT_EQ(outEnded, 0);
    EXPECT_EQ(ended, std::vector<std::string>{"in"});
    EXPECT_EQ(timeline_->currentFrame(), 45);
    EXPECT_NEAR(node("panel")->position().x, 525, 1e-3);

    // Playing again re-arms the callback.
    timeline_->play("in", false);
    frames(45);
    EXPECT_EQ(inEnded, 2);
}

TEST_F(TimelineTest, LoopingPlayWrapsAndCallsBackAtEveryWrap) {
    int pulses = 0;
    timeline_->setAnimationEndCallback("pulse", [&] { ++pulses; });
    timeline_->play("pulse", true);
    frames(35);
    // "pulse" is 10 frames long, so 35 steps wrap three times and leave 5 frames, which puts the
    // playhead on frame 15.
    EXPECT_EQ(pulses, 3);
    EXPECT_TRUE(timeline_->isPlaying());
    EXPECT_EQ(timeline_->currentFrame(), 15);
    // Frame 15 again: the loop runs over the same values each time round.
    EXPECT_NEAR(node("panel")->position().x, 150, 1e-2);
}

TEST_F(TimelineTest, FrameRangeCallsOnlyTheGeneralCallbackWithNoName) {
    std::vector<std::string> ended;
    int outEnded = 0;
    timeline_->setAnimationEndCallback([&](const std::string& name) { ended.push_back(name); });
    timeline_->setAnimationEndCallback("out", [&] { ++outEnded; });
    // These are exactly the frames of "out", yet a range given by numbers has no name. The
    // callback for "out" stays silent and the general one gets an empty string.
    timeline_->playFrames(46, 100, false);
    frames(54);
    EXPECT_EQ(ended, std::vector<std::string>{""});
    EXPECT_EQ(outEnded, 0);

    // A single frame "played" is how the game shows a frame: it ends on the next step.
    timeline_->playFrames(60, 60, false);
    EXPECT_EQ(node("panel")->position(), eng::Vec2(600, 0));
    frames(1);
    EXPECT_EQ(ended, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(timeline_->currentFrame(), 60);
}

TEST_F(TimelineTest, UnknownAnimationIsLoggedAndChangesNothing) {
    timeline_->play("in", false);
    frames(10);
    eng::LogCapture log;
    // A name that is not found makes play() return false before it changes anything, so the
    // running "in" keeps its name, its frame and its state.
    EXPECT_FALSE(timeline_->play("no_ad", false));
    EXPECT_TRUE(log.contains("no animation named \"no_ad\""));
    EXPECT_EQ(timeline_->animationName(), "in");
    EXPECT_TRUE(timeline_->isPlaying());
    EXPECT_EQ(timeline_->currentFrame(), 10);
}

TEST_F(TimelineTest, FramesOutsideTheTimelineAreClampedWithALogLine) {
    eng::LogCapture log;
    // Only the end lies outside and is pulled back to 100, so the range still starts at 90 and
    // takes 10 steps.
    timeline_->playFrames(90, 500, false);
    EXPECT_TRUE(log.contains("frames 90 to 500 are outside 0 to 100; playing 90 to 100"));
    frames(10);
    EXPECT_FALSE(timeline_->isPlaying());
    EXPECT_EQ(timeline_->currentFrame(), 100);
    timeline_->showFrame(-3);
    EXPECT_TRUE(log.contains("frame -3 is outside 0 to 100; showing 0"));
    EXPECT_EQ(timeline_->currentFrame(), 0);
}

TEST_F(TimelineTest, CallbackMayStartTheNextAnimation) {
    std::vector<std::string> ended;
    timeline_->setAnimationEndCallback([&](const std::string& name) {
        ended.push_back(name);
        if (name == "in") {
            // Starts the next animation from inside the callback of the one that just ended. The
            // timeline must therefore be done with the old play before it calls back, or it would
            // overwrite the new one.
            timeline_->play("out", false);
        }
    });
    timeline_->play("in", false);
    frames(45);
    EXPECT_EQ(timeline_->animationName(), "out");
    // The new animation shows its start frame and does not move on within the same step, so 54
    // more steps bring it from 46 to 100.
    EXPECT_EQ(timeline_->currentFrame(), 46);
    frames(54);
    EXPECT_EQ(ended, (std::vector<std::string>{"in", "out"}));
}

TEST_F(TimelineTest, CallbackMayRemoveTheNodeThatRunsTheTimeline) {
    bool removed = false;
    timeline_->setAnimationEndCallback("in", [&] {
        // This can release the tree together with the timeline, and even the callback that is
        // running right now. The step that called it has to keep alive whatever it still uses
        // afterwards.
        root_->removeFromParent();
        removed = true;
    });
    timeline_->play("in", false);
    frames(45);
    EXPECT_TRUE(removed);
    EXPECT_TRUE(scene_->children().empty());
    // Later frames must not touch the dead tree (the sanitizer watches).
    frames(10);
}

TEST_F(TimelineTest, PlayBeforeRunningShowsItsFrameOnceStarted) {
    eng::LayoutDescription description;
    ASSERT_TRUE(eng::readLayoutDescription(POPUP, "popup.csb", description));
    Node* other = eng::buildLayout(description, "popup.csb");
    scene_->addChild(other);
    Timeline* timeline = Timeline::create(*description.timeline);
    // The timeline has no node yet, so it can only remember the frame. The panel therefore stays
    // at (0, 0) until runAction() supplies the node and the values for frame 60 are applied.
    timeline->showFrame(60);
    EXPECT_EQ(other->getChildByName("panel")->position(), eng::Vec2(0, 0));
    other->runAction(timeline);
    EXPECT_EQ(other->getChildByName("panel")->position(), eng::Vec2(600, 0));
}

TEST_F(TimelineTest, TracksWhoseNodeIsMissingAreLoggedAndSkipped) {
    eng::LogCapture log;
    // A tree that matches only part of the timeline: it has a "badge" but neither "panel" nor
    // "title". The tracks without a node are logged when the action starts, and the others have to
    // go on working.
    Node* stranger = Node::create();
    stranger->setName("marker");
    Node* badge = Node::create();
    badge->setName("badge");
    stranger->addChild(badge);
    scene_->addChild(stranger);
    Timeline* timeline = Timeline::create(*description_.timeline);
    stranger->runAction(timeline);
    EXPECT_TRUE(log.contains("no node \"panel\" below \"marker\" for its position track"));
    EXPECT_TRUE(log.contains("no node \"panel/title\" below \"marker\" for its rotation track"));
    timeline->showFrame(60);
    EXPECT_EQ(badge->opacity(), 255);
    EXPECT_TRUE(badge->isVisible());
    // The root's own track needs no lookup by name and still runs: frame 60 is 60 percent of the
    // way to (200, 100, 20).
    EXPECT_EQ(stranger->color(), (eng::Color3B{120, 60, 12}));
}

TEST_F(TimelineTest, RemovedTargetIsNotTouchedWhileTheTimelinePlays) {
    timeline_->play("out", false);
    node("panel")->removeFromParent();
    // Draining the pool makes sure that the removed panel is really released before the next
    // frames. Otherwise it could live on in the pool and hide a timeline that still uses it.
    eng::ReleasePool::shared().drain();
    // "out" needs 54 steps from 46 to 100, so 60 steps play it to its end. The root's colour shows
    // that the remaining tracks ran on without the panel.
    frames(60);
    EXPECT_EQ(root_->color(), (eng::Color3B{200, 100, 20}));
}

}  // namespace
