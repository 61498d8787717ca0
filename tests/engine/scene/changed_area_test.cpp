#include "engine/scene/changed_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace eng {
namespace {

// A solid square of side 10 at (x, y).
DrawQuad square(float x, float y, Color4B color = {}) {
    return quadForRect(AffineTransform{1, 0, 0, 1, x, y}, Rect(0, 0, 10, 10), nullptr,
                       Rect(0, 0, 1, 1), color);
}

struct ChangeCase {
    // The test's name.
    const char* what;
    std::function<void(std::vector<DrawQuad>&)> change;
    std::vector<Rect> expected;
};

class ChangedAreas : public ::testing::TestWithParam<ChangeCase> {};

// Three squares apart from one another; each case changes the list and expects the areas that
// hold every pixel the change can touch.
TEST_P(ChangedAreas, HoldsWhatTheChangeTouches) {
    const std::vector<DrawQuad> before = {square(0, 0), square(100, 0), square(200, 50)};
    std::vector<DrawQuad> after = before;
    GetParam().change(after);
    std::vector<Rect> areas = changedAreas(before, after);
    const auto leftFirst = [](const Rect& a, const Rect& b) {
        return a.minX() < b.minX() || (a.minX() == b.minX() && a.minY() < b.minY());
    };
    std::sort(areas.begin(), areas.end(), leftFirst);
    EXPECT_EQ(areas, GetParam().expected);
}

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
        ChangeCase{"DrawnInAnotherOrder",
                   [](auto& q) { std::swap(q[0], q[1]); },
                   {Rect(0, 0, 10, 10), Rect(100, 0, 10, 10)}},
        ChangeCase{
            "MovedABitIsOneArea", [](auto& q) { q[0] = square(5, 5); }, {Rect(0, 0, 15, 15)}},
        ChangeCase{"MadeFlatPaintsNothingWhereItIsNow",
                   [](auto& q) { q[1].corners[2].y = q[1].corners[3].y = 0; },
                   {Rect(100, 0, 10, 10)}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.what; });

// Changes all over the screen: never more areas than the most, and every change inside one.
TEST(ChangedAreasOfManyChanges, KeepToTheMostAndHoldEveryChange) {
    std::vector<DrawQuad> before;
    for (int i = 0; i < 12; ++i) {
        before.push_back(square(float(i % 4) * 300, float(i / 4) * 300));
    }
    std::vector<DrawQuad> after = before;
    for (DrawQuad& quad : after) {
        quad.color.g = 0;
    }
    const std::vector<Rect> areas = changedAreas(before, after);
    EXPECT_LE(areas.size(), MAX_CHANGED_AREAS);
    for (const DrawQuad& quad : after) {
        const Rect bounds = quadBounds(quad);
        EXPECT_TRUE(std::any_of(areas.begin(), areas.end(),
                                [&](const Rect& area) {
                                    return area.minX() <= bounds.minX() &&
                                           area.maxX() >= bounds.maxX() &&
                                           area.minY() <= bounds.minY() &&
                                           area.maxY() >= bounds.maxY();
                                }))
            << bounds.minX() << ", " << bounds.minY();
    }
}

TEST(QuadBounds, HoldAllFourCornersOfATurnedQuad) {
    // Turned a quarter about the origin: x runs up, y runs left.
    const DrawQuad turned = quadForRect(AffineTransform{0, 1, -1, 0, 0, 0}, Rect(0, 0, 20, 10),
                                        nullptr, Rect(0, 0, 1, 1), {});
    EXPECT_EQ(quadBounds(turned), Rect(-10, 0, 10, 20));
}

}  // namespace
}  // namespace eng
