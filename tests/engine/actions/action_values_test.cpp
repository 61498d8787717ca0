// What each action does to its node at its start, its middle and its end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/action_factories.h"
#include "tests/engine/scene/director_fixture.h"

namespace eng::testing {
namespace {

using ActionValues = DirectorTest;

// Quarter seconds add up exactly, so the middle and the end are hit exactly.
constexpr float QUARTER = 0.25f;

using Probe = std::function<std::vector<float>(const Node&)>;

// The probes turn different properties into plain lists of floats, so that one table can hold and
// compare positions, angles and colours.
std::vector<float> position(const Node& n) {
    return {n.position().x, n.position().y};
}
std::vector<float> scale(const Node& n) {
    return {n.scaleX(), n.scaleY()};
}
std::vector<float> rotation(const Node& n) {
    return {n.rotation()};
}
std::vector<float> opacity(const Node& n) {
    return {float(n.opacity())};
}
std::vector<float> color(const Node& n) {
    return {float(n.color().r), float(n.color().g), float(n.color().b)};
}

TEST_F(ActionValues, EachActionAtItsStartMiddleAndEnd) {
    // The case holds a function that makes the action, not the action itself, so each one is
    // created only when its turn comes in the loop. The relative actions work from the node's
    // values in different ways: moveBy and rotateBy add, as in 30 - 60 = -30, while scaleBy
    // multiplies, as in 2 * 3 = 6.
    struct Case {
        const char* name;
        std::function<Action*()> make;
        Probe probe;
        std::vector<float> start, middle, end;
    };
    // The node starts at (10, 20), scale 2, rotation 30, opacity 200, colour (200, 100, 50);
    // every action lasts one second.
    const Case cases[] = {
        {"moveTo",
         [] {
             return moveTo(1, {110, 220});
         },
         position,
         {10, 20},
         {60, 120},
         {110, 220}},
        {"moveBy",
         [] {
             // The offset is added to the start: 10 + 100 = 110 and 20 - 20 = 0, with half of each
             // at the middle.
             return moveBy(1, {100, -20});
         },
         position,
         {10, 20},
         {60, 10},
         {110, 0}},
        {"scaleTo", [] { return scaleTo(1, 4); }, scale, {2, 2}, {3, 3}, {4, 4}},
        {"scaleTo x/y", [] { return scaleTo(1, 4, 0); }, scale, {2, 2}, {3, 1}, {4, 0}},
        {"scaleBy", [] { return scaleBy(1, 3); }, scale, {2, 2}, {4, 4}, {6, 6}},
        {"scaleBy x/y", [] { return scaleBy(1, 0.5f, 2); }, scale, {2, 2}, {1.5f, 3}, {1, 4}},
        {"rotateTo", [] { return rotateTo(1, 90); }, rotation, {30}, {60}, {90}},
        {"rotateBy", [] { return rotateBy(1, -60); }, rotation, {30}, {0}, {-30}},
        {"fadeTo", [] { return fadeTo(1, 100); }, opacity, {200}, {150}, {100}},
        // 227.5 truncates.
        {"fadeIn", [] { return fadeIn(1); }, opacity, {200}, {227}, {255}},
        {"fadeOut", [] { return fadeOut(1); }, opacity, {200}, {100}, {0}},
        {"tintTo",
         [] {
             return tintTo(1, {100, 200, 250});
         },
         color,
         {200, 100, 50},
         {150, 150, 150},
         {100, 200, 250}},
        // The ends are clamped to 0..255 before interpolating.
        {"tintBy",
         [] { return tintBy(1, -100, 200, -100); },
         color,
         {200, 100, 50},
         {150, 177, 25},
         {100, 255, 0}},
        {"easeOutCubic",
         [] {
             // Halfway through, the eased progress is 1 - 0.5 * 0.5 * 0.5 = 0.875, so x is 10 +
             // 87.5 = 97.5 where an even move would be at 60.
             return easeOutCubic(moveBy(1, {100, 0}));
         },
         position,
         {10, 20},
         {97.5f, 20},
         {110, 20}},
        {"delay", [] { return delay(1); }, position, {10, 20}, {10, 20}, {10, 20}},
        {"sequence",
         [] {
             // The middle falls on the handover: the move is complete and the fade has not yet
             // changed the opacity of 200.
             return sequence({moveBy(0.5f, {100, 0}), fadeTo(0.5f, 0)});
         },
         [](const Node& n) {
             return std::vector<float>{n.position().x, float(n.opacity())};
         },
         {10, 200},
         {110, 200},
         {110, 0}},
        {"spawn",
         [] {
             // The fade takes only half the time, so it is complete at the middle while the move
             // is halfway. The whole still lasts as long as the move.
             return spawn({moveBy(1, {100, 0}), fadeTo(0.5f, 0)});
         },
         [](const Node& n) {
             return std::vector<float>{n.position().x, float(n.opacity())};
         },
         {10, 200},
         {60, 0},
         {110, 0}},
        {"repeat",
         [] {
             // Each round starts from where the last one ended: two rounds are done at the middle,
             // 10 + 2 * 10 = 30, and all four at the end.
             return repeat(moveBy(0.25f, {10, 0}), 4);
         },
         position,
         {10, 20},
         {30, 20},
         {50, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = startScene();
        Node* node = Node::create();
        node->setPosition(10, 20);
        node->setScale(2);
        node->setRotation(30);
        node->setOpacity(200);
        node->setColor({200, 100, 50});
        scene->addChild(node);
        Action* action = node->runAction(c.make());
        // The duration is read now, while the action is still running.
        EXPECT_EQ(action->duration(), 1);
        // Running an action must not change the node before the first frame.
        EXPECT_EQ(c.probe(*node), c.start);
        // Two steps of a quarter second reach the middle and two more the end.
        runFrames(2, QUARTER);
        EXPECT_EQ(c.probe(*node), c.middle);
        EXPECT_EQ(node->numberOfRunningActions(), 1u);
        runFrames(2, QUARTER);
        EXPECT_EQ(c.probe(*node), c.end);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        // Further frames must not move the node past the end value once the action has finished.
        runFrames(2, QUARTER);
        EXPECT_EQ(c.probe(*node), c.end);
        // The reset lets the next case start its own scene without anything left over from this
        // one.
        director().reset();
    }
}

TEST_F(ActionValues, InstantActionsActOnTheirFirstStep) {
    // The function takes the call counter by reference, so that callFunc can count into the loop's
    // own variable.
    struct Case {
        const char* name;
        std::function<Action*(int& calls)> make;
        bool visibleAfter;
        bool attachedAfter;
        int callsAfter;
    };
    const Case cases[] = {
        {"show", [](int&) { return show(); }, true, true, 0},
        {"hide", [](int&) { return hide(); }, false, true, 0},
        {"callFunc", [](int& calls) { return callFunc([&calls] { ++calls; }); }, true, true, 1},
        {"removeSelf", [](int&) { return removeSelf(); }, true, false, 0},
        {"zero-length move",
         [](int&) {
             return moveTo(0, {5, 5});
         },
         true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = startScene();
        Node* node = Node::create();
        // The extra reference keeps the node alive after removeSelf has taken it out of the scene,
        // as the checks below still read it.
        node->retain();
        // Only the "show" case starts hidden, since showing a visible node would prove nothing.
        // The name is made a string so that the text is compared and not the pointers.
        node->setVisible(std::string(c.name) != "show");
        scene->addChild(node);
        int calls = 0;
        node->runAction(c.make(calls));
        // Even an instant action waits for a frame: runAction alone must not call the function.
        EXPECT_EQ(calls, 0);
        runFrames(1);
        EXPECT_EQ(node->isVisible(), c.visibleAfter);
        EXPECT_EQ(node->parent() == scene, c.attachedAfter);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        // The extra frames show that the function is called once and not again on later frames.
        runFrames(5);
        EXPECT_EQ(calls, c.callsAfter);
        // This gives back the reference taken above; the node must not be used after it, as
        // removeSelf may have left no other.
        node->release();
        director().reset();
    }
}

TEST_F(ActionValues, EaseOutCubicFollowsItsCurve) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(easeOutCubic(moveTo(2, {1000, 0})));
    for (int frame = 1; frame <= 120; ++frame) {
        runFrames(1);
        const double t = frame / 120.0;
        // The curve is 1 - (1 - t) cubed over two seconds, or 120 frames. At frame 60, t is 0.5
        // and x should be 875.
        const double expected = 1000 * (1 - std::pow(1 - t, 3));
        // The assertion ends the test at the first frame off the curve, so one error does not fill
        // the log with up to 120 failures.
        ASSERT_NEAR(node->position().x, expected, 0.01) << "frame " << frame;
    }
    // The end must be exact, with no tolerance for rounding in the summed frame times.
    EXPECT_EQ(node->position().x, 1000);
}

TEST_F(ActionValues, FadeAndTintCascadeToChildrenOnlyWhenCascadingIsOn) {
    for (bool cascade : {false, true}) {
        SCOPED_TRACE(cascade ? "cascading" : "not cascading");
        Scene* scene = startScene();
        Node* piece = Node::create();
        // Both switches are set explicitly in either round, so the test does not rest on their
        // defaults.
        piece->setCascadeOpacityEnabled(cascade);
        piece->setCascadeColorEnabled(cascade);
        scene->addChild(piece);
        Sprite* cell = Sprite::create();
        cell->setContentSize({10, 10});
        cell->setColor({200, 200, 200});
        piece->addChild(cell);
        Sprite* shadow = Sprite::create();
        shadow->setContentSize({10, 10});
        cell->addChild(shadow);
        piece->runAction(spawn({fadeTo(0.5f, 51), tintTo(0.5f, {100, 100, 100})}));
        // Thirty frames are the full half second, so the piece has reached its final opacity and
        // tint.
        runFrames(30);
        EXPECT_EQ(piece->displayedOpacity(), 51);
        EXPECT_EQ(cell->displayedOpacity(), cascade ? 51 : 255);
        // Colours multiply channel by channel: 200 * 100 / 255 is 78.4, which becomes 78. The
        // cell's opacity is full, so with cascading it shows the piece's 51 unchanged.
        EXPECT_EQ(cell->displayedColor(), (cascade ? Color3B{78, 78, 78} : Color3B{200, 200, 200}));
        // The cell does not cascade itself, so its own child keeps its values.
        EXPECT_EQ(shadow->displayedOpacity(), 255);
        // The piece is a plain node and adds nothing to the draw list. The two entries are the
        // sprites, with the cell before its child, and the first must carry the displayed values
        // and not the cell's own.
        ASSERT_EQ(director().drawList().size(), 2u);
        EXPECT_EQ(director().drawList().items()[0].color,
                  cascade ? (Color4B{78, 78, 78, 51}) : (Color4B{200, 200, 200, 255}));
        director().reset();
    }
}

}  // namespace
}  // namespace eng::testing
