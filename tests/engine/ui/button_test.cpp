/*
 * Drives a Button with touches and checks the events, clicks, picture and geometry that follow.
 * The fixture cuts three pictures from one sheet, records each touch event as a word, counts
 * clicks separately and puts the button into the scene; down, move, up and cancel then send
 * touches at scene positions. A press belongs to the button if it starts on it while it is
 * enabled, and where it is lifted decides between an end with a click and a cancellation. Later
 * tests disable or remove the button in the middle of that sequence.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/touch_listener.h"
#include "engine/ui/text_label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// Words make a failed comparison of event lists readable. The switch has no default, so compilers
// that check enum switches can point out a value added later; "?" covers anything outside the
// enum.
const char* eventName(TouchEventType type) {
    switch (type) {
        case TOUCH_EVENT_BEGAN:
            return "began";
        case TOUCH_EVENT_MOVED:
            return "moved";
        case TOUCH_EVENT_ENDED:
            return "ended";
        case TOUCH_EVENT_CANCELED:
            return "canceled";
    }
    return "?";
}

// A 100 × 40 button centred on (200, 300), with a pressed and a disabled picture.
class ButtonTest : public testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The frames are registered before the button is created, since it looks them up by name.
        // They lie in rows of 40 pixels on the sheet, so a texture coordinate tells which one was
        // drawn.
        addFrame("btn.png", Rect(0, 0, 100, 40));
        addFrame("btn_down.png", Rect(0, 40, 100, 40));
        addFrame("btn_off.png", Rect(0, 80, 100, 40));
        button = Button::create("btn.png", "btn_down.png", "btn_off.png");
        button->setPosition(200, 300);
        button->addTouchEventListener(
            [this](Widget*, TouchEventType type) { events.push_back(eventName(type)); });
        button->addClickListener([this](Button*) { ++clicks; });
        scene->addChild(button);
    }

    // Not owned by the fixture: the scene's reference keeps the button alive once the release pool
    // is drained, so the pointer must not be used after the button has left the scene without a
    // retain.
    Button* button = nullptr;
    std::vector<std::string> events;
    int clicks = 0;
};

TEST_F(ButtonTest, TakesItsSizeFromTheNormalPictureUnlessOneIsSet) {
    EXPECT_EQ(button->contentSize(), Size(100, 40));
    button->loadTextureNormal("btn_off.png");
    addFrame("wide.png", Rect(0, 120, 180, 40));
    button->loadTextureNormal("wide.png");
    EXPECT_EQ(button->contentSize(), Size(180, 40));
    // An explicit size ends the following of the picture: btn.png would give 100 × 40, but the
    // size stays as set.
    button->setContentSize(Size(60, 60));
    button->loadTextureNormal("btn.png");
    EXPECT_EQ(button->contentSize(), Size(60, 60));
}

struct Step {
    char kind;  // 'd'own, 'm'ove, 'u'p, 'c'ancel
    Vec2 at;
    // The picture shown after the step.
    const char* shows;
};

// The events are the full list for the whole path, and clicks is its total; both start empty for
// each path.
struct PathCase {
    const char* description;
    std::vector<Step> steps;
    std::vector<std::string> events;
    int clicks;
};

constexpr Vec2 INSIDE(200, 300);
// The exact top right corner, 200 + 50 and 300 + 20, which still counts as on the button.
constexpr Vec2 EDGE(250, 320);
// One unit past the right edge at 250.
constexpr Vec2 OUTSIDE(251, 300);

TEST_F(ButtonTest, ActsOnlyWhenTheTouchIsLiftedOnIt) {
    // Lifting outside is reported as "canceled", the same as a cancel from the system, and gives
    // no click. Sliding off only releases the picture: coming back presses it again and the tap
    // still counts.
    const PathCase cases[] = {
        {"tap", {{'d', INSIDE, "btn_down.png"}, {'u', INSIDE, "btn.png"}}, {"began", "ended"}, 1},
        {"tap on the corner",
         {{'d', EDGE, "btn_down.png"}, {'u', EDGE, "btn.png"}},
         {"began", "ended"},
         1},
        {"slide off and lift outside",
         {{'d', INSIDE, "btn_down.png"}, {'m', OUTSIDE, "btn.png"}, {'u', OUTSIDE, "btn.png"}},
         {"began", "moved", "canceled"},
         0},
        {"slide off and back on",
         {{'d', INSIDE, "btn_down.png"},
          {'m', OUTSIDE, "btn.png"},
          {'m', INSIDE, "btn_down.png"},
          {'u', INSIDE, "btn.png"}},
         {"began", "moved", "moved", "ended"},
         1},
        {"cancelled by the system",
         {{'d', INSIDE, "btn_down.png"}, {'c', INSIDE, "btn.png"}},
         {"began", "canceled"},
         0},
        {"began beside it, lifted on it",
         {{'d', OUTSIDE, "btn.png"}, {'u', INSIDE, "btn.png"}},
         {},
         0},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.description);
        // One button serves all paths, so the records are cleared. Each path ends in a lift or a
        // cancel, which leaves no press for the next one.
        events.clear();
        clicks = 0;
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case 'd':
                    down(step.at);
                    break;
                case 'm':
                    move(step.at);
                    break;
                case 'u':
                    up(step.at);
                    break;
                default:
                    cancel(step.at);
            }
            // Checked after each step because every path ends on btn.png; the last picture alone
            // would not show whether the press was ever visible.
            EXPECT_EQ(button->currentImage().name(), step.shows) << "after " << step.kind;
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(ButtonTest, HitAreaFollowsScaleAndAnchorInWorldSpace) {
    // Twice as big, anchored at its bottom-left: it covers (200..400, 300..380).
    button->setScale(2);
    button->setAnchorPoint(Vec2(0, 0));
    // Two opposite corners count as hits, and points one unit beyond the left, right and top edges
    // do not. Without the scale and the new anchor the area would end at (250, 320), and (400,
    // 380) would miss.
    const struct {
        Vec2 at;
        bool hits;
    } points[] = {
        {{200, 300}, true},  {{400, 380}, true},  {{300, 340}, true},
        {{199, 340}, false}, {{401, 340}, false}, {{300, 381}, false},
    };
    for (const auto& point : points) {
        EXPECT_EQ(button->hitTest(point.at), point.hits) << point.at.x << ", " << point.at.y;
    }
}

TEST_F(ButtonTest, DisabledButtonShowsItsDisabledPictureAndLetsTouchesThrough) {
    Node* behind = Node::create();
    // The lower order puts the node behind the button, so a touch gets there only if the button
    // lets it through.
    scene->addChild(behind, -1);
    int behindTouches = 0;
    TouchListener* listener = TouchListener::create();
    // Returning false leaves the touch unclaimed; the listener only counts what gets as far as it.
    listener->onBegan = [&](Touch&) {
        ++behindTouches;
        return false;
    };
    behind->addListener(listener);

    button->setEnabled(false);
    EXPECT_EQ(button->currentImage().name(), "btn_off.png");
    down(INSIDE);
    up(INSIDE);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behindTouches, 1);

    // Enabled, it swallows the touch.
    button->setEnabled(true);
    down(INSIDE);
    up(INSIDE);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behindTouches, 1);
}

TEST_F(ButtonTest, DisabledWhileHeldDoesNotAct) {
    down(INSIDE);
    button->setEnabled(false);
    up(INSIDE);
    // The finger is lifted on the button, yet the press counts as canceled because the button is
    // disabled by then. The listener that heard it begin is still told that it ended.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "canceled"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, HandlerRemovingItsOwnButtonIsSafe) {
    int after = 0;
    // With the pool drained below, this gives up the tree's reference, the only one left, while
    // the click is still being delivered. The button has to last until the remaining listener has
    // run.
    button->addClickListener([](Button* self) { self->removeFromParent(); });
    // A listener added after the removing one still hears the event it was promised.
    button->addClickListener([&after](Button*) { ++after; });
    // The tree holds the only reference now.
    ReleasePool::shared().drain();
    down(INSIDE);
    up(INSIDE);
    // From here on the button may be gone, so the checks go through the counters, the scene and
    // the dispatcher. The click is counted by the fixture's own listener, added before the
    // removing one.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(TouchDispatcher::shared().heldTouchCount(), 0u);
    drawFrame();
}

TEST_F(ButtonTest, ButtonLeavingTheSceneWhileHeldForgetsThePress) {
    // The test still asks the button for its state after it has left the scene, so it holds a
    // reference of its own until the release at the end.
    button->retain();
    down(INSIDE);
    button->removeFromParent();
    EXPECT_FALSE(button->isHighlighted());
    up(INSIDE);
    EXPECT_EQ(clicks, 0);
    button->release();
}

TEST_F(ButtonTest, DrawsThePictureOfItsStateOverItsBox) {
    ASSERT_EQ(drawFrame().size(), 1u);
    // A copy, because further frames are drawn below. The corners are the centre (200, 300) minus
    // and plus half of 100 × 40.
    DrawQuad quad = drawFrame().items()[0];
    EXPECT_EQ(quad.texture, sheet);
    EXPECT_EQ(quad.corners[0], Vec2(150, 280));
    EXPECT_EQ(quad.corners[2], Vec2(250, 320));

    // Half the size grows from 50 × 20 to 55 × 22, so the left edge moves to 200 - 55 = 145 and
    // the top to 300 + 22 = 322.
    button->setPressedZoom(0.1f);
    down(INSIDE);
    quad = drawFrame().items()[0];
    // The pressed picture, from the second row of the sheet, grown by 10 % about the centre.
    EXPECT_FLOAT_EQ(quad.texCoords[3].y, 40.0f / 256);
    EXPECT_FLOAT_EQ(quad.corners[0].x, 145);
    EXPECT_FLOAT_EQ(quad.corners[2].y, 322);
    // Lifts the finger so that the dispatcher does not keep a held touch after the test.
    up(OUTSIDE);
}

TEST_F(ButtonTest, TitleIsACentredLabelThatFollowsTheSize) {
    EXPECT_EQ(button->titleText(), "");
    button->setTitleText("开始");
    button->setTitleFontSize(20);
    ASSERT_NE(button->titleLabel(), nullptr);
    EXPECT_EQ(button->titleText(), "开始");
    EXPECT_EQ(button->titleLabel()->worldPosition(), Vec2(200, 300));
    // The button is anchored at its centre, so growing does not move the title in the world. Its
    // position within the button does change, to half of 200 × 80.
    button->setContentSize(Size(200, 80));
    EXPECT_EQ(button->titleLabel()->worldPosition(), Vec2(200, 300));
    EXPECT_EQ(button->titleLabel()->position(), Vec2(100, 40));
}

TEST_F(ButtonTest, PicturesComeFromFramesOrImageFiles) {
    root.write("ui/plain.png", testing::pngHeader(64, 32));
    LogCapture log;
    // Three kinds of name at once: an image file, a frame of the sheet, and one that is neither.
    button->loadTextures(root.file("ui/plain.png"), "btn_down.png", "no_such_picture");
    EXPECT_EQ(button->normalImage().size(), Size(64, 32));
    EXPECT_EQ(button->contentSize(), Size(64, 32));
    EXPECT_FALSE(button->pressedImage().isEmpty());
    // A name that cannot be found leaves the image empty; the btn_off.png set by the fixture is
    // not kept.
    EXPECT_TRUE(button->disabledImage().isEmpty());
    EXPECT_TRUE(log.contains("no_such_picture"));
    // Without a disabled picture, a disabled button shows its normal one.
    button->setEnabled(false);
    // Compares addresses: the button has to hand back its normal image itself, not an equal copy.
    EXPECT_EQ(&button->currentImage(), &button->normalImage());
}

}  // namespace
}  // namespace eng
