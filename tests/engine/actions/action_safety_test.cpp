// What an action may do to its node and to the action manager from inside its own step, and how
// actions are found and stopped.
#include <gtest/gtest.h>

#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "tests/engine/scene/director_fixture.h"

namespace eng::testing {
namespace {

using ActionSafety = DirectorTest;

// The move covers 60 units in 60 frames, one a frame, and the wait of 0.1 s ends on frame 6. The
// move was run first, so it has taken its sixth step when the callback stops everything. A y of
// exactly 0 shows that the rest of the sequence never began.
TEST_F(ActionSafety, ActionMayStopAllActionsOfItsNodeMidSequence) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(moveBy(1, {60, 0}));
    node->runAction(sequence(
        {delay(0.1f), callFunc([node] { node->stopAllActions(); }), moveBy(1, {0, 1000})}));
    runFrames(60);
    EXPECT_NEAR(node->position().x, 6, 0.01);
    EXPECT_EQ(node->position().y, 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// The frame that runs the callback must leave x at 0, though the new move already counts as
// running. The next frame gives it its first step, 60 / 60 = 1.
TEST_F(ActionSafety, ActionStartedDuringAStepFirstStepsOnTheNextFrame) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(callFunc([node] { node->runAction(moveBy(1, {60, 0})); }));
    runFrames(1);
    EXPECT_EQ(node->position().x, 0);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_NEAR(node->position().x, 1, 0.01);
}

// The bystander is removed while its own move is still running, and the doomed node then removes
// itself from inside its sequence. The survivor's action was added last, so its full 30 units
// after 30 frames show that the removals cost it no step.
TEST_F(ActionSafety, ActionMayDestroyItsNodeAndAnotherNodeWhileOthersRun) {
    Scene* scene = startScene();
    CountedNode* doomed = CountedNode::create();
    CountedNode* bystander = CountedNode::create();
    CountedNode* survivor = CountedNode::create();
    scene->addChild(doomed);
    scene->addChild(bystander);
    scene->addChild(survivor);
    bystander->runAction(moveBy(1, {60, 0}));
    doomed->runAction(sequence(
        {delay(0.1f), callFunc([bystander] { bystander->removeFromParent(); }), removeSelf()}));
    survivor->runAction(moveBy(1, {60, 0}));
    runFrames(30);
    EXPECT_EQ(CountedNode::alive, 1);
    EXPECT_NEAR(survivor->position().x, 30, 0.01);
}

TEST_F(ActionSafety, StoppingAnActionFromItsOwnCallbackEndsItThere) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    Action* looping = nullptr;
    // The callback captures looping by reference because runAction returns the pointer only after
    // the lambda has been built. It is read on the third call, long after the assignment.
    looping = node->runAction(repeatForever(sequence({delay(0.1f), callFunc([&] {
                                                          if (++calls == 3) {
                                                              node->stopAction(looping);
                                                          }
                                                      })})));
    // Two seconds have room for about twenty beats of 0.1 s, so a count of 3 means that the stop
    // took effect.
    runFrames(120);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionSafety, ActionsAreFoundAndStoppedByTag) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    Action* move = moveBy(1, {60, 0});
    move->setTag(5274);
    node->runAction(move);
    node->runAction(fadeOut(1));
    EXPECT_EQ(node->getActionByTag(5274), move);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    runFrames(30);
    node->stopActionByTag(5274);
    EXPECT_EQ(node->getActionByTag(5274), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // This second half second would carry an unstopped move on to 60. The fade has no such tag and
    // must still finish.
    runFrames(30);
    EXPECT_NEAR(node->position().x, 30, 0.01);
    EXPECT_EQ(node->opacity(), 0);
}

// The refused second run must neither add an action nor double the movement: one second ends at
// 60, not 120. The capture is set up before the calls whose messages it has to hold.
TEST_F(ActionSafety, RunningTheSameActionTwiceOrNothingIsRefused) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    Action* move = moveBy(1, {60, 0});
    LogCapture log;
    node->runAction(move);
    node->runAction(move);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_TRUE(log.contains("already running"));
    EXPECT_TRUE(log.contains("no action"));
    runFrames(60);
    EXPECT_FLOAT_EQ(node->position().x, 60);
}

// The null child is left out and the duration of -1 counts as zero, so the move arrives on the
// first frame. Easing passes null through and hands an endless action back as it is.
TEST_F(ActionSafety, BadArgumentsAreLoggedAndDefaulted) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    LogCapture log;
    node->runAction(sequence({nullptr, moveTo(-1, {5, 5})}));
    EXPECT_TRUE(log.contains("null action"));
    EXPECT_TRUE(log.contains("duration -1"));
    EXPECT_EQ(easeOutCubic(nullptr), nullptr);
    Action* forever = repeatForever(delay(1));
    EXPECT_EQ(easeOutCubic(forever), forever);
    runFrames(1);
    EXPECT_EQ(node->position(), Vec2(5, 5));
}

}  // namespace
}  // namespace eng::testing
