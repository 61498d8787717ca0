/*
 * Checks that a loading bar keeps its percentage between 0 and 100 and draws that share of its
 * picture from the left, and that an image view takes its picture's size until it is given one.
 * The drawing tests set a percentage, run a frame and read the quad back from the draw list:
 * corners are in world units, texture coordinates are shares of the 256-pixel sheet.
 */
#include "engine/ui/loading_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/image_view.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// A 200 × 20 bar from (64, 128) on the sheet, its bottom-left corner at the world origin.
class LoadingBarTest : public testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        addFrame("bar.png", Rect(64, 128, 200, 20));
        bar = LoadingBar::create("bar.png");
        bar->setAnchorPoint(Vec2(0, 0));
        scene->addChild(bar);
    }
    LoadingBar* bar = nullptr;
};

TEST_F(LoadingBarTest, PercentIsClampedToTheBar) {
    const struct {
        float set;
        float kept;
    } cases[] = {
        {-5, 0},
        {0, 0},
        {42.5f, 42.5f},
        {100, 100},
        {150, 100},
        {std::numeric_limits<float>::infinity(), 100},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        bar->setPercent(c.set);
        // NaN equals nothing, itself included, so the exact comparison also shows that a NaN was
        // replaced by 0 and not stored.
        EXPECT_EQ(bar->percent(), c.kept) << "set " << c.set;
    }
}

TEST_F(LoadingBarTest, ShowsTheLeftPartOfItsPicture) {
    const struct {
        float percent;
        std::size_t quads;
        float right;
    } cases[] = {{0, 0, 0}, {25, 1, 50}, {100, 1, 200}, {130, 1, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        bar->setPercent(c.percent);
        const DrawList& list = drawFrame();
        // An empty bar adds no quad at all, not one of zero width. The assertion also guards the
        // items()[0] below.
        ASSERT_EQ(list.size(), c.quads);
        if (c.quads == 0) {
            continue;
        }
        const DrawQuad& quad = list.items()[0];
        EXPECT_FLOAT_EQ(quad.corners[0].x, 0);
        EXPECT_FLOAT_EQ(quad.corners[1].x, c.right);
        EXPECT_FLOAT_EQ(quad.corners[2].y, 20);
        // The picture is cut, not squeezed: the texture stops at the same share.
        EXPECT_FLOAT_EQ(quad.texCoords[0].x, 64.0f / 256);
        EXPECT_FLOAT_EQ(quad.texCoords[1].x, (64 + c.right) / 256);
    }
}

TEST_F(LoadingBarTest, StretchedBarCutsItsSetWidth) {
    bar->setContentSize(Size(400, 30));
    bar->setPercent(50);
    const DrawQuad& quad = drawFrame().items().at(0);
    EXPECT_FLOAT_EQ(quad.corners[1].x, 200);
    EXPECT_FLOAT_EQ(quad.corners[2].y, 30);
    // The share applies to both widths: half of 400 units ends at 200 on screen, half of the
    // 200-pixel picture ends 100 pixels in.
    EXPECT_FLOAT_EQ(quad.texCoords[1].x, (64 + 100.0f) / 256);
}

TEST_F(LoadingBarTest, ImageViewTakesThePictureSizeUnlessSet) {
    addFrame("icon.png", Rect(0, 0, 30, 50));
    ImageView* image = ImageView::create("icon.png");
    EXPECT_EQ(image->contentSize(), Size(30, 50));
    image->setContentSize(Size(60, 60));
    image->loadTexture("bar.png");
    // A size set by hand outlasts a change of picture, until setSizeFromContent turns the
    // following on again.
    EXPECT_EQ(image->contentSize(), Size(60, 60));
    image->setSizeFromContent(true);
    EXPECT_EQ(image->contentSize(), Size(200, 20));
    image->loadTexture("");
    EXPECT_TRUE(image->image().isEmpty());
    EXPECT_EQ(image->contentSize(), Size(0, 0));
}

}  // namespace
}  // namespace eng
