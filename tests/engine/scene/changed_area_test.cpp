/*
 * Checks which parts of the screen are reported as changed between two draw lists. Each test
 * builds a list, edits a copy of it and passes both to changedAreas, then compares the areas with
 * known rectangles or with the bounds of the quads that differ. The rules tested are that an area
 * covers both the old and the new place of a change, that areas stay apart from one another, and
 * that a caller's limit on their number is kept. The tests share only the helpers that build
 * squares and test containment, so their order does not matter.
 */
#include "engine/scene/changed_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace eng {
namespace {

// A solid square of side 10 at (x, y).
DrawQuad square(float x, float y, Color4B color = {}) {
    // The transform only moves, so the quad's bounds are exactly (x, y, 10, 10) and the expected
    // areas can be written as plain rectangles.
    return quadForRect(AffineTransform{1, 0, 0, 1, x, y}, Rect(0, 0, 10, 10), nullptr,
                       Rect(0, 0, 1, 1), color);
}

// One row of the table: an edit to the list and the areas it must give.
struct ChangeCase {
    // The test's name.
    const char* what;
    // Edits a copy of the starting list in place, so it may recolour, add, remove or reorder
    // quads.
    std::function<void(std::vector<DrawQuad>&)> change;
    // Must be written by left edge, then by lower edge, because the test sorts only the result
    // before comparing.
    std::vector<Rect> expected;
};

// Carries no state of its own; each case arrives through GetParam().
class ChangedAreas : public ::testing::TestWithParam<ChangeCase> {};

// Three squares apart from one another; each case changes the list and expects the areas that
// hold every pixel the change can touch.
TEST_P(ChangedAreas, HoldsWhatTheChangeTouches) {
    // The gaps between the squares are 90 units wide, so changes to two of them cannot run
    // together into one area.
    const std::vector<DrawQuad> before = {square(0, 0), square(100, 0), square(200, 50)};
    std::vector<DrawQuad> after = before;
    GetParam().change(after);
    std::vector<Rect> areas = changedAreas(before, after);
    // The second key matters for areas with the same left edge; without it their order after
    // sorting would be unspecified.
    const auto leftFirst = [](const Rect& a, const Rect& b) {
        return a.minX() < b.minX() || (a.minX() == b.minX() && a.minY() < b.minY());
    };
    // The order in which changedAreas returns its areas is not part of what is tested.
    std::sort(areas.begin(), areas.end(), leftFirst);
    EXPECT_EQ(areas, GetParam().expected);
}

// Two rows show how the areas come about. Moving the first square from (0, 0) to (5, 5) makes old
// and new overlap, so one area spans 0 to 15 both ways. Flattening the middle square pulls its two
// upper corners down to y = 0, so it has no height left and only its old place is expected. Each
// row's first field becomes part of a test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedAreas,
    ::testing::Values(
        ChangeCase{"Nothing", [](auto&) {}, {}},
        ChangeCase{"Faded", [](auto& q) { q[1].color.a = 100; }, {Rect(100, 0, 10, 10)}},
        ChangeCase{"MovedWhereItWasAndWhereItIs",
                   [](auto& q) { q[0] = square(30, 20); },
                   {Rect(0, 0, 10, 10), Rect(30, 20, 10, 10)}},
        ChangeCase{"AnotherTexture",
                   [](auto& q) { q[2].texture = reinterpret_cast<Texture*>(&q); },
                   {Rect(200, 50, 10, 10)}},
        ChangeCase{"TwoChangedFarApart",
                   [](auto& q) {
                       // Counts as a change only because the default colour's red is not 0.
                       q[0].color.r = 0;
                       q[2].color.r = 0;
                   },
                   {Rect(0, 0, 10, 10), Rect(200, 50, 10, 10)}},
        ChangeCase{"OneAddedAtTheEnd",
                   [](auto& q) { q.push_back(square(500, 500)); },
                   {Rect(500, 500, 10, 10)}},
        ChangeCase{"OneAddedAtTheStart",
                   [](auto& q) { q.insert(q.begin(), square(-50, 0)); },
                   {Rect(-50, 0, 10, 10)}},
        ChangeCase{
            "TheMiddleOneGone", [](auto& q) { q.erase(q.begin() + 1); }, {Rect(100, 0, 10, 10)}},
        ChangeCase{"AllGone",
                   [](auto& q) { q.clear(); },
                   {Rect(0, 0, 10, 10), Rect(100, 0, 10, 10), Rect(200, 50, 10, 10)}},
        // The first stays in order with the last; only the one drawn before it now moved.
        ChangeCase{
            "DrawnInAnotherOrder", [](auto& q) { std::swap(q[0], q[1]); }, {Rect(100, 0, 10, 10)}},
        ChangeCase{"OneAddedInTheMiddleAddsOnlyItself",
                   [](auto& q) { q.insert(q.begin() + 1, square(50, 50)); },
                   {Rect(50, 50, 10, 10)}},
        ChangeCase{
            "TheSameCornersSignedZero", [](auto& q) { q[0].corners[0] = Vec2(-0.0f, -0.0f); }, {}},
        ChangeCase{
            "MovedABitIsOneArea", [](auto& q) { q[0] = square(5, 5); }, {Rect(0, 0, 15, 15)}},
        ChangeCase{"MadeFlatPaintsNothingWhereItIsNow",
                   [](auto& q) { q[1].corners[2].y = q[1].corners[3].y = 0; },
                   {Rect(100, 0, 10, 10)}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.what; });

// Shared edges count as inside, so an area holds a rectangle equal to itself.
bool holds(const Rect& area, const Rect& bounds) {
    return area.minX() <= bounds.minX() && area.maxX() >= bounds.maxX() &&
           area.minY() <= bounds.minY() && area.maxY() >= bounds.maxY();
}

// Treats the point as a rectangle without size, so a point on an area's edge is held too.
bool holds(const std::vector<Rect>& areas, Vec2 point) {
    return std::any_of(areas.begin(), areas.end(),
                       [&](const Rect& area) { return holds(area, Rect(point.x, point.y, 0, 0)); });
}

// Two overlapping quads and one far from them, which no change below touches: each change must
// hold the old and new place of whatever only one list draws, and no more of the list.
TEST(ChangedAreasOfAnOverlappingPair, HoldTheOldAndNewBoundsOfEveryChangeThatShows) {
    // Supplies two distinct addresses to stand as textures; the test compares the pointers and
    // reads nothing through them.
    int textures[2] = {};
    Texture* texture = reinterpret_cast<Texture*>(&textures[0]);
    Texture* other = reinterpret_cast<Texture*>(&textures[1]);
    // The first two quads span 0 to 10 and 5 to 15, so they share the square from 5 to 10 that
    // holds the probe point (7, 7).
    const std::vector<DrawQuad> before = {
        square(0, 0, {1, 2, 3, 255}),
        quadForRect(AffineTransform{1, 0, 0, 1, 5, 5}, Rect(0, 0, 10, 10), texture,
                    Rect(0, 0, 1, 1), {9, 9, 9, 255}),
        square(150, 150, {4, 4, 4, 255})};
    // Covers 40 to 60 both ways, clear of the pair and of the far quad, so inserting it must leave
    // (7, 7) out of the areas.
    const DrawQuad inserted = quadForRect(AffineTransform{1, 0, 0, 1, 40, 40}, Rect(0, 0, 20, 20),
                                          nullptr, Rect(0, 0, 1, 1), {0, 0, 0, 128});
    struct Case {
        const char* name;
        std::function<void(std::vector<DrawQuad>&)> change;
        // Whether the change is to one of the two overlapping quads.
        bool ofThePair = true;
    };
    // The colour and opacity rows differ by a single step, so a comparison with any tolerance
    // would miss them. The order row leaves both lists with the same quads, so for it only the
    // probe points and the gaps between areas are checked.
    const Case cases[] = {
        {"one quad fewer", [](auto& q) { q.erase(q.begin() + 1); }},
        {"moved corner", [](auto& q) { q[1].corners[2].x += 30; }},
        {"texture area", [](auto& q) { q[1].texCoords[0].y = 0.5f; }},
        {"opacity", [](auto& q) { q[1].color.a = 254; }},
        {"colour", [](auto& q) { q[1].color.g = 10; }},
        {"texture", [&](auto& q) { q[1].texture = other; }},
        {"no texture", [](auto& q) { q[1].texture = nullptr; }},
        {"order", [](auto& q) { std::swap(q[0], q[1]); }},
        {"inserted between", [&](auto& q) { q.insert(q.begin() + 1, inserted); }, false},
        {"inserted first", [&](auto& q) { q.insert(q.begin(), inserted); }, false},
        {"appended", [&](auto& q) { q.push_back(inserted); }, false},
    };
    for (const Case& row : cases) {
        std::vector<DrawQuad> changed = before;
        row.change(changed);
        // The const reference gives both addresses in the loop below the same type, which the
        // braced list needs to compile.
        const std::vector<DrawQuad>& after = changed;
        const std::vector<Rect> areas = changedAreas(before, after);
        ASSERT_FALSE(areas.empty()) << row.name;
        for (const std::vector<DrawQuad>* list : {&before, &after}) {
            const std::vector<DrawQuad>& theOther = list == &before ? after : before;
            for (const DrawQuad& quad : *list) {
                // A quad present in both lists is skipped even if its index moved, as those after
                // an insertion do.
                if (std::find(theOther.begin(), theOther.end(), quad) == theOther.end()) {
                    const Rect bounds = quadBounds(quad);
                    // One area must hold the whole quad; being covered by several areas together
                    // does not count.
                    EXPECT_TRUE(std::any_of(areas.begin(), areas.end(),
                                            [&](const Rect& area) { return holds(area, bounds); }))
                        << row.name << ": " << bounds.minX() << ", " << bounds.minY();
                }
            }
        }
        // Where the two quads overlap, any change of either may show.
        EXPECT_EQ(holds(areas, Vec2(7, 7)), row.ofThePair) << row.name;
        EXPECT_FALSE(holds(areas, Vec2(155, 155))) << row.name << ": the far quad did not change";
        // Visits each pair once. The comparisons are strict, so areas that merely share an edge
        // fail as well.
        for (std::size_t a = 0; a < areas.size(); ++a) {
            for (std::size_t b = a + 1; b < areas.size(); ++b) {
                const Rect& x = areas[a];
                const Rect& y = areas[b];
                EXPECT_TRUE(x.maxX() < y.minX() || y.maxX() < x.minX() || x.maxY() < y.minY() ||
                            y.maxY() < x.minY())
                    << row.name << ": areas touch";
            }
        }
    }
}

// Twelve changes all over the screen: never more areas than the caller allows, and every change
// inside one.
TEST(ChangedAreasOfManyChanges, KeepToTheMostAndHoldEveryChange) {
    // Four columns and three rows, 300 apart: i = 6 gives column 2 and row 1, so (600, 300). The
    // row needs the integer division done before the cast.
    std::vector<DrawQuad> before;
    for (int i = 0; i < 12; ++i) {
        before.push_back(square(float(i % 4) * 300, float(i / 4) * 300));
    }
    std::vector<DrawQuad> after = before;
    for (DrawQuad& quad : after) {
        quad.color.g = 0;
    }
    // Limits of 1 and 4 force changes to be merged; 100 exceeds the twelve changes, so each must
    // keep its own area.
    for (const std::size_t most : {std::size_t(1), std::size_t(4), std::size_t(100)}) {
        const std::vector<Rect> areas = changedAreas(before, after, most);
        EXPECT_EQ(areas.size(), std::min<std::size_t>(most, 12)) << most;
        for (const DrawQuad& quad : after) {
            // Only the colour changed, so these bounds are the quad's old place as well as its new
            // one.
            const Rect bounds = quadBounds(quad);
            EXPECT_TRUE(std::any_of(areas.begin(), areas.end(),
                                    [&](const Rect& area) { return holds(area, bounds); }))
                << most << ": " << bounds.minX() << ", " << bounds.minY();
        }
    }
}

TEST(QuadBounds, HoldAllFourCornersOfATurnedQuad) {
    // Turned a quarter about the origin: x runs up, y runs left.
    const DrawQuad turned = quadForRect(AffineTransform{0, 1, -1, 0, 0, 0}, Rect(0, 0, 20, 10),
                                        nullptr, Rect(0, 0, 1, 1), {});
    // The transform takes (x, y) to (-y, x), so the far corner (20, 10) lands on (-10, 20) and the
    // box reaches left of the origin.
    EXPECT_EQ(quadBounds(turned), Rect(-10, 0, 10, 20));
}

}  // namespace
}  // namespace eng
