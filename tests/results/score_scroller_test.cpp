#include "results/score_scroller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/ui/bitmap_label.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr const char* SCROLLER = "scroller";

// A running scene with a popup holding the label, as the result popups hold theirs.
class Scroller : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::shared().reset();
        eng::Scene* scene = eng::Scene::create();
        eng::Director::shared().runWithScene(scene);
        eng::Director::shared().frame(FRAME);
        popup = eng::Node::create();
        scene->addChild(popup);
        label = eng::BitmapLabel::create();
        label->setString("before");
        popup->addChild(label);
    }
    void TearDown() override { eng::Director::shared().reset(); }

    void start(int from, int to, float duration) {
        ScoreScroller* scroller = ScoreScroller::create();
        scroller->setTarget(label, from, to, duration);
        popup->addChild(scroller, 0, SCROLLER);
    }
    bool scrolling() const { return popup->getChildByName(SCROLLER) != nullptr; }

    // The label's text after each frame, until the scroller has gone (or a second has passed).
    std::vector<std::string> shownUntilGone(float dt) {
        std::vector<std::string> shown;
        for (int frame = 0; frame < 60 && scrolling(); ++frame) {
            eng::Director::shared().frame(dt);
            shown.push_back(label->string());
        }
        return shown;
    }

    eng::Node* popup = nullptr;
    eng::BitmapLabel* label = nullptr;
};

TEST_F(Scroller, CountsAlongAStraightLineAndGoesWhenItShowsTheEnd) {
    const struct {
        const char* name;
        int from, to;
        float duration;
        float dt;
        std::vector<std::string> shown;
    } cases[] = {
        {"up over six frames, truncated", 0, 7, 0.1f, FRAME, {"1", "2", "3", "4", "5", "7"}},
        {"from a start above 0", 100, 111, 0.05f, FRAME, {"103", "107", "111"}},
        {"to 0: shows 0 on the first update and goes", 0, 0, 0.5f, FRAME, {"0"}},
        {"no duration: straight to the end", 0, 50, 0, FRAME, {"50"}},
        // A count downwards is at or below its end from the start, so it goes at once.
        {"downwards stops on its first update", 10, 0, 0.5f, FRAME, {"9"}},
        // Exact quarters of the duration; single precision would show 25000000, 50000000, ...
        {"scores near the cap stay exact",
         0,
         99999999,
         0.5f,
         0.125f,
         {"24999999", "49999999", "74999999", "99999999"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        label->setString("before");
        start(c.from, c.to, c.duration);
        EXPECT_EQ(shownUntilGone(c.dt), c.shown);
        EXPECT_FALSE(scrolling());
        eng::Director::shared().frame(FRAME);
        EXPECT_EQ(label->string(), c.shown.back()) << "the label keeps the last text";
    }
}

TEST_F(Scroller, WithoutALabelItRemovesItselfOnEnteringTheScene) {
    ScoreScroller* onScreen = ScoreScroller::create();
    popup->addChild(onScreen, 0, SCROLLER);
    EXPECT_FALSE(scrolling()) << "gone before any frame";

    eng::Node* offScreen = eng::Node::create();
    offScreen->addChild(ScoreScroller::create(), 0, SCROLLER);
    ASSERT_NE(offScreen->getChildByName(SCROLLER), nullptr) << "waits to enter the scene";
    popup->addChild(offScreen);
    EXPECT_EQ(offScreen->getChildByName(SCROLLER), nullptr);
    EXPECT_EQ(label->string(), "before");
}

// The scroller holds its label: a label taken off the screen mid-count is still counted to the
// end instead of being written after it died.
TEST_F(Scroller, ALabelRemovedMidCountIsNotLeftDangling) {
    start(0, 7, 0.1f);
    eng::Director::shared().frame(FRAME);
    eng::Director::shared().frame(FRAME);
    label->removeFromParent();
    label = nullptr;
    int frames = 0;
    while (scrolling() && frames < 60) {
        eng::Director::shared().frame(FRAME);
        ++frames;
    }
    EXPECT_EQ(frames, 4);
}

}  // namespace
