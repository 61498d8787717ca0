// The director: the scene stack, the frame loop and its stopping, and the work it runs in a
// frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/release_pool.h"
#include "tests/engine/scene/director_fixture.h"

namespace eng::testing {
namespace {

using DirectorLoop = DirectorTest;

// Writes its entering, leaving and destruction into a list owned by the test, so the order of
// these events can be compared as text. That list must outlive the scene, whose destructor still
// writes to it.
class JournalScene : public Scene {
  public:
    // Scenes must be made here: the constructor leaves the journal null, and the callbacks and
    // destructor use it without a check.
    static JournalScene* create(std::vector<std::string>* journal, std::string name) {
        JournalScene* scene = createObject<JournalScene>();
        scene->journal_ = journal;
        scene->setName(std::move(name));
        return scene;
    }
    JournalScene() { ++alive; }
    ~JournalScene() override {
        --alive;
        journal_->push_back("gone " + name());
    }
    void onEnter() override {
        // The base class goes first, so the entry is written only once its own entering work has
        // returned.
        Scene::onEnter();
        journal_->push_back("enter " + name());
    }
    void onExit() override {
        Scene::onExit();
        journal_->push_back("exit " + name());
    }
    // The fixture does not reset this count, so a test must let all its scenes go before it ends
    // or the next one starts with a wrong number.
    static inline int alive = 0;

  private:
    std::vector<std::string>* journal_ = nullptr;
};

// Follows two scenes through the stack. Starting, pushing and popping take effect in the next
// frame, while end() works at once, so the checks before and after each runFrames(1) are what tell
// the two apart.
TEST_F(DirectorLoop, RunTheFirstScenePushAnotherPopItAndEnd) {
    std::vector<std::string> journal;
    director().runWithScene(JournalScene::create(&journal, "loading"));
    EXPECT_EQ(director().runningScene(), nullptr);
    runFrames(1);
    ASSERT_NE(director().runningScene(), nullptr);
    EXPECT_EQ(director().runningScene()->name(), "loading");
    EXPECT_TRUE(director().runningScene()->isRunning());

    {
        // A second runWithScene is refused with a message that points to pushScene, and the
        // running scene stays.
        LogCapture log;
        director().runWithScene(JournalScene::create(&journal, "second first"));
        EXPECT_TRUE(log.contains("pushScene"));
    }
    director().pushScene(JournalScene::create(&journal, "game"));
    // The stack grows at once, though the pushed scene runs only from the next frame.
    EXPECT_EQ(director().sceneStackSize(), 2u);
    runFrames(1);
    EXPECT_EQ(director().runningScene()->name(), "game");

    director().popScene();
    runFrames(1);
    EXPECT_EQ(director().runningScene()->name(), "loading");
    EXPECT_FALSE(director().hasEnded());

    director().end();
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().runningScene(), nullptr);
    EXPECT_EQ(director().sceneStackSize(), 0u);
    runFrames(1);
    EXPECT_EQ(JournalScene::alive, 0);
    // The refused scene was never retained: the release pool lets it go after the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter loading", "exit loading", "enter game",
                                                 "gone second first", "exit game", "gone game",
                                                 "enter loading", "exit loading", "gone loading"}));
}

TEST_F(DirectorLoop, PoppingTheLastSceneEnds) {
    std::vector<std::string> journal;
    director().runWithScene(JournalScene::create(&journal, "only"));
    runFrames(1);
    // With no scene left below, the pop ends the director at once, and the scene is gone without a
    // further frame.
    director().popScene();
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(JournalScene::alive, 0);
}

// Leaves a scene from inside one of its own callbacks, while the scheduler is still working
// through that scene's nodes.
TEST_F(DirectorLoop, SceneMayEndTheAppOrPopItselfFromItsOwnCallback) {
    struct Case {
        const char* name;
        void (*leave)();
        bool ended;
    };
    const Case cases[] = {{"end", [] { Director::shared().end(); }, true},
                          {"popScene", [] { Director::shared().popScene(); }, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        director().runWithScene(JournalScene::create(&journal, "home"));
        // Pushed before the first frame, so the game scene is the one running after it, with home
        // waiting below.
        director().pushScene(JournalScene::create(&journal, "game"));
        runFrames(1);
        Scene* game = director().runningScene();
        CountedNode* cell = CountedNode::create();
        game->addChild(cell);
        // Both callbacks fall due in the same frame, about the sixth at 1/60 s, and this one was
        // scheduled first. Whether the second still runs shows when the scene was taken off.
        cell->scheduleOnce([leave = c.leave](float) { leave(); }, 0.1f, "leave");
        int sameFrameCalls = 0;
        cell->scheduleOnce([&sameFrameCalls](float) { ++sameFrameCalls; }, 0.1f, "same frame");
        // Lasts a full second, so it is still running when the scene goes and must not keep the
        // node alive.
        cell->runAction(moveBy(1, {10, 0}));
        runFrames(10);
        EXPECT_EQ(director().hasEnded(), c.ended);
        // end() takes the scenes off at once; a pop waits for the next frame.
        EXPECT_EQ(sameFrameCalls, c.ended ? 0 : 1);
        EXPECT_EQ(CountedNode::alive, 0);
        EXPECT_EQ(director().sceneStackSize(), c.ended ? 0u : 1u);
        // Must come before the journal goes out of scope at the end of this pass, because a home
        // scene still on the stack writes to it when destroyed.
        director().reset();
        EXPECT_EQ(JournalScene::alive, 0);
    }
}

TEST_F(DirectorLoop, SceneTakesTheVisibleSize) {
    director().view().setFrameSize({1080, 1920});
    director().view().setDesignResolution({984, 1688}, RESOLUTION_POLICY_FIXED_WIDTH);
    Scene* scene = Scene::create();
    EXPECT_NEAR(scene->contentSize().width, 984, 0.01);
    // The fixed width sets the scale, and the height follows from the frame: 1920 × 984 / 1080 =
    // 1749.33, not the 1688 asked for.
    EXPECT_NEAR(scene->contentSize().height, 1749.33, 0.01);
    EXPECT_EQ(scene->anchorPoint(), Vec2(0, 0));
    // The scene was never run, so the frame is there for the release pool to let it go.
    runFrames(1);
}

TEST_F(DirectorLoop, AnimationIntervalDefaultsToSixtyFramesASecond) {
    EXPECT_FLOAT_EQ(director().animationInterval(), 1.0f / 60);
    director().setAnimationInterval(1.0f / 30);
    EXPECT_FLOAT_EQ(director().animationInterval(), 1.0f / 30);
    // Zero and negative intervals are refused with one log line each, and the last good value
    // stays.
    LogCapture log;
    director().setAnimationInterval(0);
    director().setAnimationInterval(-1);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_FLOAT_EQ(director().animationInterval(), 1.0f / 30);
    director().reset();
    EXPECT_FLOAT_EQ(director().animationInterval(), 1.0f / 60);
}

TEST_F(DirectorLoop, StoppedLoopRunsNothingAndResumesWhereItWas) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->scheduleOnce([&calls](float) { ++calls; }, 0.4f, "delaycheck");
    node->runAction(moveBy(1, {60, 0}));
    bool posted = false;
    // Twelve frames are 0.2 s: the node has moved 60 × 0.2 = 12 and the callback is halfway to its
    // 0.4 s.
    runFrames(12);
    const double timeBefore = director().totalTime();
    const auto framesBefore = director().frameCount();

    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    MainThreadQueue::shared().post([&posted] { posted = true; });
    Node::create();  // Autoreleased while stopped: the pool still drains.
    // Ten seconds' worth of frames, far beyond what both the callback and the action need, so any
    // progress while stopped would show.
    runFrames(600);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(posted);
    EXPECT_NEAR(node->position().x, 12, 0.01);
    EXPECT_EQ(director().frameCount(), framesBefore);
    EXPECT_EQ(director().totalTime(), timeBefore);
    EXPECT_EQ(ReleasePool::shared().size(), 0u);

    director().startAnimation();
    runFrames(1);
    EXPECT_TRUE(posted);
    EXPECT_NEAR(node->position().x, 13, 0.01);
    // The callback was 12 frames into its 24: the stopped time is not caught up.
    runFrames(10);
    // 12 + 1 + 10 = 23 frames have counted, one short of the 24 that make 0.4 s.
    EXPECT_EQ(calls, 0);
    // Takes the count to 25, which leaves one frame for rounding in the summed times.
    runFrames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(DirectorLoop, FrameRebuildsTheDrawListAndCountsTime) {
    Scene* scene = startScene();
    Sprite* sprite = Sprite::create();
    sprite->setContentSize({10, 10});
    scene->addChild(sprite);
    runFrames(3);
    // Still one quad after three frames, so the list is rebuilt each time rather than added to.
    EXPECT_EQ(director().drawList().size(), 1u);
    sprite->setVisible(false);
    runFrames(1);
    EXPECT_EQ(director().drawList().size(), 0u);
    // startScene() runs one frame of zero length, so five frames are counted but only four add to
    // the time.
    EXPECT_EQ(director().frameCount(), 5u);
    EXPECT_NEAR(director().totalTime(), 4.0 / 60, 1e-6);
}

TEST_F(DirectorLoop, PostedWorkRunsAtTheStartOfTheNextFrame) {
    Scene* scene = startScene();
    std::vector<std::string> order;
    scene->schedule([&order](float) { order.push_back("callback"); }, 0, "tick");
    // Posted after the callback was scheduled, yet it must run first, so the order comes from the
    // frame and not from the calls.
    MainThreadQueue::shared().post([&order] { order.push_back("posted"); });
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "callback"}));
}

}  // namespace
}  // namespace eng::testing
