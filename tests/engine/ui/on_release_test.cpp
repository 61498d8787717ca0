/*
 * Checks that onRelease finds a button by name below a root node, runs the callback on each
 * release over it, and reports through its result whether it wired anything; taps travel through
 * the real touch dispatcher.
 */
#include "engine/ui/on_release.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// A layout in miniature: a panel holding a plain node and, one level down, a 100 x 40 button
// centred on (200, 300).
class OnReleaseTest : public testing::UiTest {
  protected:
    void SetUp() override {
        // Must come first: it makes the sheet that addFrame cuts from and the scene the panel
        // joins.
        UiTest::SetUp();
        addFrame("btn.png", Rect(0, 0, 100, 40));
        panel = Node::create();
        scene->addChild(panel);
        Node* plain = Node::create();
        plain->setName("lb_plain");
        panel->addChild(plain);
        Node* row = Node::create();
        panel->addChild(row);
        Button* button = Button::create("btn.png", "btn.png", "btn.png");
        button->setName("btn_ok");
        button->setPosition(200, 300);
        row->addChild(button);
    }

    void tap(Vec2 at) {
        down(at);
        up(at);
    }

    Node* panel = nullptr;
};

TEST_F(OnReleaseTest, WiresTheNamedButtonBelowTheRoot) {
    int presses = 0;
    ASSERT_TRUE(onRelease(panel, "btn_ok", [&presses] { ++presses; }));
    tap(Vec2(200, 300));
    tap(Vec2(200, 300));
    EXPECT_EQ(presses, 2);
    // The button is 100 wide around x = 200 and ends at 250, so 400 is well outside.
    tap(Vec2(400, 300));
    EXPECT_EQ(presses, 2) << "a release beside the button does nothing";
}

TEST_F(OnReleaseTest, WiresNothingWithoutAButtonOfThatName) {
    int presses = 0;
    EXPECT_FALSE(onRelease(panel, "btn_missing", [&presses] { ++presses; }));
    EXPECT_FALSE(onRelease(panel, "lb_plain", [&presses] { ++presses; }))
        << "a node of that name that is no button";
    EXPECT_FALSE(onRelease(nullptr, "btn_ok", [&presses] { ++presses; }));
    // Lands on btn_ok, the name passed with the null root, so a callback wired despite the false
    // result would be counted.
    tap(Vec2(200, 300));
    EXPECT_EQ(presses, 0);
}

}  // namespace
}  // namespace eng
