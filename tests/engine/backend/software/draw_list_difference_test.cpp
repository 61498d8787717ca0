/*
 * Checks changedArea, which compares two lists of quads and returns the rectangles where the
 * picture may differ. The tests change a copy of the fixture's base list, pass both lists on, and
 * probe the resulting PixelArea through inArea and covers. The area must hold the old and the new
 * place of a changed quad, spare a quad far from it, stay inside the bounds, and consist of
 * rectangles that do not overlap.
 */
#include "engine/backend/software/draw_list_difference.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/release_pool.h"
#include "tests/engine/backend/software/picture.h"

namespace eng {
namespace {

using testing::pixelTexture;
using testing::quadOver;

constexpr SDL_Rect BOUNDS{0, 0, 200, 200};

// SDL counts the left and top edges of a rectangle as inside and the right and bottom ones as
// outside.
bool inArea(const PixelArea& area, int x, int y) {
    const SDL_Point point{x, y};
    for (const SDL_Rect& rect : area.rects()) {
        if (SDL_PointInRect(&point, &rect)) {
            return true;
        }
    }
    return false;
}

// Every pixel the quad covers lies in the area.
bool covers(const PixelArea& area, const DrawQuad& quad) {
    // Asks for the whole bounding box, even when a moved corner makes the quad another shape. The
    // outermost pixels on each side are skipped, so a box at most two pixels wide or high counts
    // as covered without a check.
    const SDL_Rect r = pixelBounds(quad, AffineTransform::identity());
    for (int y = r.y + 1; y < r.y + r.h - 1; ++y) {
        for (int x = r.x + 1; x < r.x + r.w - 1; ++x) {
            if (!inArea(area, x, y)) {
                return false;
            }
        }
    }
    return true;
}

class ChangedArea : public ::testing::Test {
  protected:
    // Empties the shared pool after each test, so that objects left in it do not pile up.
    void TearDown() override { ReleasePool::shared().drain(); }

    Texture* texture = pixelTexture(1, 1, {{1, 2, 3, 4}});
    Texture* other = pixelTexture(1, 1, {{5, 6, 7, 8}});
    // Two overlapping quads and one far from them, which no change below touches.
    const std::vector<DrawQuad> base = {quadOver(Rect(0, 0, 10, 10), {1, 2, 3, 255}),
                                        quadOver(Rect(5, 5, 10, 10), {9, 9, 9, 255}, texture),
                                        quadOver(Rect(150, 150, 10, 10), {4, 4, 4, 255})};
};

TEST_F(ChangedArea, IsEmptyForTheSameQuadsInTheSameOrder) {
    // A separate list with equal quads, so the contents have to be compared and not the addresses.
    std::vector<DrawQuad> copy = base;
    EXPECT_TRUE(changedArea(base, copy, AffineTransform::identity(), BOUNDS).isEmpty());
}

// Each change must mark the old and the new place of what changed, and leave the far quad out.
TEST_F(ChangedArea, HoldsTheOldAndNewBoundsOfEveryChangeThatShows) {
    struct Case {
        const char* name;
        std::function<void(std::vector<DrawQuad>&)> change;
        // Whether the change is to one of the two overlapping quads.
        bool ofThePair = true;
    };
    // Lies from 40 to 60, clear of the pair that ends at 15 and of the far quad at 150. Inserting
    // it shifts the quads behind it in the list, and that shift alone must not mark them as
    // changed.
    const DrawQuad inserted = quadOver(Rect(40, 40, 20, 20), {0, 0, 0, 128});
    const Case cases[] = {
        {"one quad fewer", [](auto& q) { q.erase(q.begin() + 1); }},
        {"moved corner", [](auto& q) { q[1].corners[2].x += 30; }},
        {"texture area", [](auto& q) { q[1].texCoords[0].y = 0.5f; }},
        {"opacity", [](auto& q) { q[1].color.a = 254; }},
        {"colour", [](auto& q) { q[1].color.g = 10; }},
        {"texture", [this](auto& q) { q[1].texture = other; }},
        {"no texture", [](auto& q) { q[1].texture = nullptr; }},
        {"order", [](auto& q) { std::swap(q[0], q[1]); }},
        {"inserted between", [&](auto& q) { q.insert(q.begin() + 1, inserted); }, false},
        {"inserted first", [&](auto& q) { q.insert(q.begin(), inserted); }, false},
        {"appended", [&](auto& q) { q.push_back(inserted); }, false},
    };
    for (const Case& row : cases) {
        std::vector<DrawQuad> changed = base;
        row.change(changed);
        const std::vector<DrawQuad>& after = changed;
        const PixelArea area = changedArea(base, after, AffineTransform::identity(), BOUNDS);
        ASSERT_FALSE(area.isEmpty()) << row.name;
        // Whatever only one of the lists holds.
        const std::vector<DrawQuad>& before = base;
        // Looks up each quad of one list in the other, in both directions, to find old places as
        // well as new ones. When only the order changes, both lists hold the same quads and
        // nothing is checked here, so that row rests on the overlap check below.
        for (const std::vector<DrawQuad>* list : {&before, &after}) {
            for (const DrawQuad& quad : *list) {
                const std::vector<DrawQuad>& theOther = list == &before ? after : before;
                const bool inBoth =
                    std::any_of(theOther.begin(), theOther.end(),
                                [&](const DrawQuad& q) { return sameQuad(q, quad); });
                if (!inBoth) {
                    EXPECT_TRUE(covers(area, quad)) << row.name;
                }
            }
        }
        // Where the two quads overlap, any change of either may show.
        EXPECT_EQ(inArea(area, 7, 7), row.ofThePair) << row.name;
        EXPECT_FALSE(inArea(area, 155, 155)) << row.name << ": the far quad did not change";
        // Compares each pair of rectangles once. Where two overlapped, the shared pixels would
        // belong to the area twice.
        for (std::size_t a = 0; a < area.rects().size(); ++a) {
            for (std::size_t b = a + 1; b < area.rects().size(); ++b) {
                EXPECT_FALSE(SDL_HasIntersection(&area.rects()[a], &area.rects()[b]))
                    << row.name << ": the rectangles overlap";
            }
        }
    }
}

TEST_F(ChangedArea, StaysInsideItsBounds) {
    std::vector<DrawQuad> after = base;
    // Reaches from -50 to 350 on both axes, past all four sides of the bounds, so the clipped area
    // must be exactly the bounds in one rectangle.
    after.push_back(quadOver(Rect(-50, -50, 400, 400), {0, 0, 0, 255}));
    const PixelArea area = changedArea(base, after, AffineTransform::identity(), BOUNDS);
    ASSERT_EQ(area.rects().size(), 1u);
    EXPECT_TRUE(SDL_RectEquals(&area.rects()[0], &BOUNDS));
}

}  // namespace
}  // namespace eng
