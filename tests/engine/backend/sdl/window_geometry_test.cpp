/*
 * Checks how WindowGeometry fits a frame of fixed shape into a window of another shape, and how it
 * converts between window points, world units and output pixels. A WindowSetup yields both a View
 * and a WindowGeometry, built from the same frame size because the conversions need the two to
 * agree. One test compares single points with values worked out by hand. Another sends world
 * points to the window and back, and to the output, so that input and drawing cannot drift apart.
 */
#include "engine/backend/sdl/window_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace eng {
namespace {

// Input arrives in windowPoints and drawing goes to outputPixels. They differ on a high density
// screen, where 492 points across are 984 pixels.
struct WindowSetup {
    const char* name = "";
    Size frame;
    ResolutionPolicy policy = RESOLUTION_POLICY_FIXED_HEIGHT;
    Size windowPoints;
    Size outputPixels;
};

// The game's design is 984 × 1688; the frame keeps the shape the window opened with.
constexpr Size DESIGN{984, 1688};
const WindowSetup FIXED_HEIGHT_WIDE_WINDOW{
    "FixedHeightInAWideWindow", {492, 844}, RESOLUTION_POLICY_FIXED_HEIGHT, {984, 844}, {984, 844}};
const WindowSetup FIXED_WIDTH_TALL_WINDOW{
    "FixedWidthInATallWindow", {450, 900}, RESOLUTION_POLICY_FIXED_WIDTH, {450, 1200}, {450, 1200}};
const WindowSetup FIXED_HEIGHT_HIGH_DENSITY{"FixedHeightOnAHighDensityScreen",
                                            {492, 844},
                                            RESOLUTION_POLICY_FIXED_HEIGHT,
                                            {492, 844},
                                            {984, 1688}};
const WindowSetup FIXED_WIDTH_SHRUNK{"FixedWidthInAShrunkWindow",
                                     {450, 900},
                                     RESOLUTION_POLICY_FIXED_WIDTH,
                                     {225, 1000},
                                     {225, 1000}};

// The policy decides which side of the design is kept. With fixed width, a 450 × 900 frame shows
// 984 units across and 984 × 900 / 450 = 1968 units up, more than the 1688 of the design.
View viewFor(const WindowSetup& setup) {
    View view;
    view.setFrameSize(setup.frame);
    view.setDesignResolution(DESIGN, setup.policy);
    return view;
}

WindowGeometry geometryFor(const WindowSetup& setup) {
    return WindowGeometry(setup.frame, setup.windowPoints, setup.outputPixels);
}

struct PointCase {
    const WindowSetup* setup = nullptr;
    const char* where = "";
    Vec2 windowPoint;
    Vec2 world;
};

// Lets gtest name the row when it prints the parameter, where it would otherwise show raw bytes.
// The setup must not be null.
std::ostream& operator<<(std::ostream& out, const PointCase& row) {
    return out << row.setup->name << ", " << row.where;
}

class WindowPointToWorld : public ::testing::TestWithParam<PointCase> {};

// Points in the bars are not clamped but map outside the world. In the wide window x 100 is 146
// points left of the frame's edge at 246, which gives -292 at two units a point. In the tall
// window y 1125 is 75 points below the frame's bottom at 1050, and 75 × 984 / 450 = 164 gives
// -164.
TEST_P(WindowPointToWorld, MapsThroughTheLetterboxAndTheView) {
    const PointCase& row = GetParam();
    const View view = viewFor(*row.setup);
    const Vec2 world = geometryFor(*row.setup).windowPointToWorld(view, row.windowPoint);
    EXPECT_NEAR(world.x, row.world.x, 0.01f);
    EXPECT_NEAR(world.y, row.world.y, 0.01f);
}

// Fixed height in 984 × 844: the 492-wide frame is centred with 246-point bars on both sides;
// the world is 984 × 1688 units at half a point each.
// Fixed width 450 × 900: the world is 984 × 1968 units; in 450 × 1200 the bars are 150 points
// above and below. Shrunk to 225 wide the frame is halved: 450 points high, 275-point bars.
INSTANTIATE_TEST_SUITE_P(
    Points, WindowPointToWorld,
    ::testing::Values(
        PointCase{&FIXED_HEIGHT_WIDE_WINDOW, "frame bottom-left", {246, 844}, {0, 0}},
        PointCase{&FIXED_HEIGHT_WIDE_WINDOW, "frame top-right", {738, 0}, {984, 1688}},
        PointCase{&FIXED_HEIGHT_WIDE_WINDOW, "window centre", {492, 422}, {492, 844}},
        PointCase{&FIXED_HEIGHT_WIDE_WINDOW, "left bar", {100, 422}, {-292, 844}},
        PointCase{&FIXED_WIDTH_TALL_WINDOW, "frame top-left", {0, 150}, {0, 1968}},
        PointCase{&FIXED_WIDTH_TALL_WINDOW, "frame bottom-right", {450, 1050}, {984, 0}},
        PointCase{&FIXED_WIDTH_TALL_WINDOW, "window centre", {225, 600}, {492, 984}},
        PointCase{&FIXED_WIDTH_TALL_WINDOW, "bottom bar", {225, 1125}, {492, -164}},
        PointCase{&FIXED_HEIGHT_HIGH_DENSITY, "window centre", {246, 422}, {492, 844}},
        PointCase{&FIXED_HEIGHT_HIGH_DENSITY, "quarter point", {123, 211}, {246, 1266}},
        PointCase{&FIXED_WIDTH_SHRUNK, "frame top-left", {0, 275}, {0, 1968}},
        PointCase{&FIXED_WIDTH_SHRUNK, "frame bottom-right", {225, 725}, {984, 0}}));

class WindowGeometryConsistency : public ::testing::TestWithParam<const WindowSetup*> {};

// Drawing and input must agree: a world point drawn at an output pixel is the world point a
// click on that pixel reports, everywhere in the frame.
TEST_P(WindowGeometryConsistency, DrawingAndInputAgree) {
    const WindowSetup& setup = *GetParam();
    const View view = viewFor(setup);
    const WindowGeometry geometry = geometryFor(setup);
    const AffineTransform toOutput = geometry.worldToOutput(view);
    // Pixels for each window point: 2 for the high density setup and 1 for the others.
    const float density = setup.outputPixels.width / setup.windowPoints.width;
    const Size visible = view.visibleSize();
    // The edges are included, and so are shares away from the middle, because a flipped axis would
    // go unnoticed at 0.5.
    for (float u : {0.0f, 0.25f, 0.5f, 1.0f}) {
        for (float v : {0.0f, 0.3f, 1.0f}) {
            const Vec2 world(visible.width * u, visible.height * v);
            const Vec2 point = geometry.worldToWindowPoint(view, world);
            const Vec2 back = geometry.windowPointToWorld(view, point);
            EXPECT_NEAR(back.x, world.x, 0.05f) << u << ", " << v;
            EXPECT_NEAR(back.y, world.y, 0.05f) << u << ", " << v;
            const Vec2 drawn = toOutput.apply(world);
            // The drawn place is in pixels and the other in window points, so without the factor
            // the high density setup would be off by two.
            EXPECT_NEAR(drawn.x, point.x * density, 0.05f) << u << ", " << v;
            EXPECT_NEAR(drawn.y, point.y * density, 0.05f) << u << ", " << v;
        }
    }
    // The visible world fills exactly the frame's area of the output.
    const Rect area = geometry.frameInOutput();
    // World y grows upwards, so the top of the output is the visible height and not 0. In the
    // shrunk setup the world's 984 × 1968 units fill 225 × 450 pixels, from y 275 to 725.
    const Vec2 topLeft = toOutput.apply(Vec2(0, visible.height));
    const Vec2 bottomRight = toOutput.apply(Vec2(visible.width, 0));
    EXPECT_NEAR(topLeft.x, area.minX(), 0.05f);
    EXPECT_NEAR(topLeft.y, area.minY(), 0.05f);
    EXPECT_NEAR(bottomRight.x, area.maxX(), 0.05f);
    EXPECT_NEAR(bottomRight.y, area.maxY(), 0.05f);
}

// The names become part of the test names, where gtest takes only letters, digits and underscores
// and no name twice.
INSTANTIATE_TEST_SUITE_P(Setups, WindowGeometryConsistency,
                         ::testing::Values(&FIXED_HEIGHT_WIDE_WINDOW, &FIXED_WIDTH_TALL_WINDOW,
                                           &FIXED_HEIGHT_HIGH_DENSITY, &FIXED_WIDTH_SHRUNK),
                         [](const auto& info) { return std::string(info.param->name); });

TEST(WindowGeometry, ASizeWithoutAreaMapsOneToOne) {
    // Fitting a frame into no area would give a scale of zero, and converting back would divide by
    // it. The geometry keeps scale 1 and no offset instead, and isUsable tells the caller.
    const WindowGeometry geometry({492, 844}, {0, 0}, {0, 0});
    EXPECT_FALSE(geometry.isUsable());
    EXPECT_FLOAT_EQ(geometry.scale(), 1);
    EXPECT_EQ(geometry.offset(), Vec2());
    EXPECT_TRUE(WindowGeometry({492, 844}, {492, 844}, {492, 844}).isUsable());
}

}  // namespace
}  // namespace eng
