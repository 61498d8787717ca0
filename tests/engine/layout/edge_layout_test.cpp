/*
 * Checks the arithmetic that places a node's box from rules about the edges or centre of its
 * parent, without a node tree or layout files. One parameterized test runs the same starting box
 * through a table of layouts, anchors and scales and compares the position and size that come
 * back. Small helpers build the layouts, so a table row shows just the rules it sets. Each row's
 * description serves as failure message and, squeezed into camel case, as test name.
 */
#include "engine/layout/edge_layout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using eng::EdgeBox;
using eng::EdgeLayout;
using eng::Size;
using eng::Vec2;

// The expected position is where the anchor point lands, not the box's lower left corner: left 10
// with anchor 0.5 on a width of 100 gives x = 10 + 50 = 60.
struct PlacementCase {
    // Must stay unique once spaces and punctuation are dropped, because GoogleTest rejects two
    // tests of the same name.
    const char* what;
    EdgeLayout layout;
    Vec2 anchor;
    Vec2 scale;
    EdgeBox expected;
};

// An empty optional means no rule for that edge, which differs from 0: a right margin of 0 moves
// the box flush to x = 800 - 100 = 700, while {} on both sides leaves the axis alone.
EdgeLayout edges(std::optional<float> left, std::optional<float> right, std::optional<float> bottom,
                 std::optional<float> top) {
    EdgeLayout layout;
    layout.left = left;
    layout.right = right;
    layout.bottom = bottom;
    layout.top = top;
    return layout;
}

EdgeLayout centred(float dx, float dy) {
    EdgeLayout layout;
    layout.hcenter = dx;
    layout.vcenter = dy;
    return layout;
}

// Changes and returns its own copy, so it can wrap edges() or an empty layout inside a table row.
EdgeLayout stretched(EdgeLayout layout, bool width, bool height) {
    layout.stretchWidth = width;
    layout.stretchHeight = height;
    return layout;
}

class EdgePlacement : public ::testing::TestWithParam<PlacementCase> {};

// A 100 by 50 node placed at (300, 400) in a parent that is now 800 by 1200.
TEST_P(EdgePlacement, PlacesTheScaledBoxAgainstTheParent) {
    const PlacementCase& c = GetParam();
    EdgeBox before{{300, 400}, {100, 50}};
    EdgeBox placed = eng::placeAgainstEdges(c.layout, Size(800, 1200), before, c.anchor, c.scale);
    EXPECT_FLOAT_EQ(placed.position.x, c.expected.position.x) << c.what;
    EXPECT_FLOAT_EQ(placed.position.y, c.expected.position.y) << c.what;
    EXPECT_FLOAT_EQ(placed.size.width, c.expected.size.width) << c.what;
    EXPECT_FLOAT_EQ(placed.size.height, c.expected.size.height) << c.what;
}

const Vec2 CORNER{0, 0};
const Vec2 MIDDLE{0.5f, 0.5f};
const Vec2 ONE{1, 1};

// Margins are in the parent's units, so scale counts: right 10 at scale 2 with anchor 0.5 gives
// 800 - 10 - 0.5 * 200 = 690, and filling 800 at scale 2 needs a width of 400. Margins of 500 and
// 500 would leave -200, which becomes 0. At scale -1 with anchor 0.25, three quarters of the box
// lie left of the position, so left 10 gives 10 + 75 = 85.
INSTANTIATE_TEST_SUITE_P(
    Rules, EdgePlacement,
    ::testing::Values(
        PlacementCase{
            "no rule keeps everything", EdgeLayout{}, MIDDLE, ONE, {{300, 400}, {100, 50}}},
        PlacementCase{"left and bottom, corner anchor",
                      edges(10, {}, 20, {}),
                      CORNER,
                      ONE,
                      {{10, 20}, {100, 50}}},
        PlacementCase{"left and bottom, middle anchor",
                      edges(10, {}, 20, {}),
                      MIDDLE,
                      ONE,
                      {{60, 45}, {100, 50}}},
        PlacementCase{"right and top, middle anchor",
                      edges({}, 10, {}, 20),
                      MIDDLE,
                      ONE,
                      {{740, 1155}, {100, 50}}},
        PlacementCase{"right and top, scaled twice",
                      edges({}, 10, {}, 20),
                      MIDDLE,
                      {2, 2},
                      {{690, 1130}, {100, 50}}},
        PlacementCase{
            "only one axis ruled", edges({}, 0, {}, {}), CORNER, ONE, {{700, 400}, {100, 50}}},
        PlacementCase{"left wins over right without stretching",
                      edges(5, 5, {}, {}),
                      CORNER,
                      ONE,
                      {{5, 400}, {100, 50}}},
        PlacementCase{"centred", centred(0, 0), MIDDLE, ONE, {{400, 600}, {100, 50}}},
        PlacementCase{"centred with an offset, corner anchor",
                      centred(-50, 100),
                      CORNER,
                      ONE,
                      {{300, 675}, {100, 50}}},
        PlacementCase{"stretched full",
                      stretched(EdgeLayout{}, true, true),
                      MIDDLE,
                      ONE,
                      {{400, 600}, {800, 1200}}},
        PlacementCase{"stretched between margins",
                      stretched(edges(10, 30, 40, 60), true, true),
                      CORNER,
                      ONE,
                      {{10, 40}, {760, 1100}}},
        PlacementCase{"stretched with a scale fills in parent units",
                      stretched(edges(0, 0, {}, {}), true, false),
                      CORNER,
                      {2, 1},
                      {{0, 400}, {400, 50}}},
        PlacementCase{"stretched height from the top only",
                      stretched(edges({}, {}, {}, 200), false, true),
                      MIDDLE,
                      ONE,
                      {{300, 500}, {100, 1000}}},
        PlacementCase{"margins wider than the parent stretch to nothing",
                      stretched(edges(500, 500, {}, {}), true, false),
                      CORNER,
                      ONE,
                      {{500, 400}, {0, 50}}},
        PlacementCase{"mirrored node keeps its box against the edge",
                      edges(10, {}, {}, {}),
                      {0.25f, 0},
                      {-1, 1},
                      {{85, 400}, {100, 50}}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
        // A GoogleTest name may not hold spaces or punctuation, so they are dropped and the next
        // letter is raised: "left and bottom, corner anchor" becomes LeftAndBottomCornerAnchor.
        std::string name;
        bool upper = true;
        for (const char* c = info.param.what; *c; ++c) {
            // The cast is needed because isalnum and toupper are undefined for negative char
            // values.
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
                upper = false;
            } else {
                upper = true;
            }
        }
        return name;
    });

}  // namespace
