/*
 * Checks the constant tables behind the pieces: the shape grids, the turn table and the weight
 * tables, without starting the engine. Shapes are turned into sets of (row, column) pairs, so they
 * can be rotated, shifted to a common corner and compared. The weight tests add up the rows again
 * and derive each id's chance from them, independently of the factory that draws from these
 * tables.
 */
#include "pieces/shape_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "pieces/weight_tables.h"

namespace {

using Slots = std::set<std::pair<int, int>>;

// Slot 16 becomes row 3, column 1. Any value above zero counts as filled, and the id must be valid
// because it is not checked here.
Slots slotsOf(int shapeId) {
    Slots slots;
    for (int slot = 0; slot < shapes::SLOT_COUNT; ++slot) {
        if (shapes::shapeData[shapeId][slot] > 0) {
            slots.insert({slot / shapes::MATRIX_SIZE, slot % shapes::MATRIX_SIZE});
        }
    }
    return slots;
}

// Moved so that the lowest row is 0 and the leftmost column 0: shapes equal up to position.
Slots normalised(const Slots& slots) {
    // 99 is larger than any row or column of the grid, so the first slot replaces it. An empty set
    // stays empty.
    int top = 99, left = 99;
    for (auto [r, c] : slots) {
        top = std::min(top, r);
        left = std::min(left, c);
    }
    Slots moved;
    for (auto [r, c] : slots) {
        moved.insert({r - top, c - left});
    }
    return moved;
}

// Row 0 is the top, so a quarter turn to the left sends (r, c) to (4 - c, r): the top left corner
// goes to the bottom left. The upright pair (3, 2), (4, 2) becomes the flat pair (2, 3), (2, 4).
Slots turnedCounterClockwise(const Slots& slots) {
    Slots turned;
    for (auto [r, c] : slots) {
        turned.insert({shapes::MATRIX_SIZE - 1 - c, r});
    }
    return turned;
}

TEST(ShapeTable, EveryShapeRestsOnTheBottomRowAndHoldsOnlyOnes) {
    for (int id = 0; id < shapes::SHAPE_COUNT; ++id) {
        SCOPED_TRACE(id);
        const Slots slots = slotsOf(id);
        ASSERT_FALSE(slots.empty());
        // Row 4 is the bottom row.
        EXPECT_TRUE(std::any_of(slots.begin(), slots.end(), [](auto s) { return s.first == 4; }));
        for (int slot = 0; slot < shapes::SLOT_COUNT; ++slot) {
            const int value = shapes::shapeData[id][slot];
            // slotsOf accepts any positive value, so this separate check is what rules out other
            // numbers in the table.
            EXPECT_TRUE(value == 0 || value == 1) << "slot " << slot << " holds " << value;
        }
    }
}

// The turn table must name the shape that a real counter-clockwise quarter turn gives. Shapes
// 35 and 36 map to themselves although they are not symmetric: the table has no turned form.
TEST(ShapeTable, EachTurnIsTheQuarterTurnOfItsShape) {
    for (int id = 0; id < shapes::SHAPE_COUNT; ++id) {
        SCOPED_TRACE(id);
        const int turned = shapes::rotateTable[id];
        // The range must hold before turned is used as an index in slotsOf.
        ASSERT_GE(turned, 0);
        ASSERT_LT(turned, shapes::SHAPE_COUNT);
        // Placed before the exception below, so it covers shapes 35 and 36 as well.
        EXPECT_EQ(slotsOf(turned).size(), slotsOf(id).size()) << "a turn keeps the cell count";
        if (id == 35 || id == 36) {
            EXPECT_EQ(turned, id);
            continue;
        }
        // Both sides are shifted to the corner because table shapes rest on the bottom row, while
        // a turned set can end up anywhere in the grid.
        EXPECT_EQ(normalised(slotsOf(turned)), normalised(turnedCounterClockwise(slotsOf(id))));
    }
}

TEST(ShapeTable, NamedShapesHaveTheirCellCounts) {
    const std::map<int, std::size_t> counts = {{0, 1}, {9, 4}, {28, 5}, {29, 5}, {34, 9}, {35, 2}};
    for (auto [id, cells] : counts) {
        EXPECT_EQ(slotsOf(id).size(), cells) << "shape " << id;
    }
    EXPECT_EQ(slotsOf(35), (Slots{{3, 1}, {4, 2}})) << "two cells touching at a corner";
}

struct Chance {
    int id;
    // Per mille of the draws.
    double perMille;
};

// An id's chance is its group's weight over the total, divided by the number of ids in the group,
// summed over the groups that list it. In the first table id 4 is alone in a group of weight 3 out
// of 20, so 0.15.
double chanceOf(const std::span<const weights::GroupRow> rows, int id) {
    double total = 0, chance = 0;
    for (const weights::GroupRow& row : rows) {
        total += row.weight;
    }
    for (const weights::GroupRow& row : rows) {
        for (int i = 0; i < row.ids.count; ++i) {
            if (row.ids.ids[std::size_t(i)] == id) {
                chance += row.weight / total / row.ids.count;
            }
        }
    }
    return chance;
}

TEST(WeightTables, BracketsHaveTheirTotalsAndValidGroups) {
    const int totals[] = {20, 26, 31, 34, 36};
    // One limit fewer than there are brackets: the last one's maxScore is not compared here.
    const int maxScores[] = {999, 1999, 2999, 3999};
    // Stops the test on a mismatch, since the loop indexes both arrays by the same number.
    ASSERT_EQ(std::size(weights::brackets), std::size(totals));
    for (std::size_t b = 0; b < std::size(totals); ++b) {
        SCOPED_TRACE(b);
        int total = 0;
        for (const weights::GroupRow& row : weights::brackets[b].rows) {
            total += row.weight;
            EXPECT_GE(row.ids.count, 1);
            EXPECT_LE(row.ids.count, weights::MAX_IDS_PER_GROUP);
            // A failed EXPECT above does not stop the test, so min keeps the loop inside the array
            // even when a count is too large.
            for (int i = 0; i < std::min(row.ids.count, weights::MAX_IDS_PER_GROUP); ++i) {
                const int id = row.ids.ids[std::size_t(i)];
                EXPECT_TRUE(id >= 0 && id < shapes::SHAPE_COUNT) << id;
            }
        }
        EXPECT_EQ(total, totals[b]);
        if (b < std::size(maxScores)) {
            EXPECT_EQ(weights::brackets[b].maxScore, maxScores[b]);
        }
    }
}

TEST(WeightTables, FirstAndLastTablesGiveTheirStatedChances) {
    const Chance first[] = {{9, 200}, {4, 150}, {1, 100}, {2, 100}, {26, 100}, {27, 100},
                            {0, 50},  {5, 50},  {8, 50},  {33, 50}, {34, 50}};
    for (const Chance& c : first) {
        EXPECT_NEAR(chanceOf(weights::upTo999, c.id) * 1000, c.perMille, 1e-9) << "id " << c.id;
    }
    // These values are rounded to one decimal, hence the tolerance of 0.05 below: 5 / 36 is 138.89
    // per mille, written as 138.9.
    const Chance last[] = {{9, 138.9}, {34, 83.3}, {3, 69.4},  {4, 69.4},  {26, 69.4}, {27, 69.4},
                           {1, 55.6},  {2, 55.6},  {28, 27.8}, {29, 27.8}, {31, 27.8}, {33, 27.8},
                           {5, 27.8},  {6, 27.8},  {7, 27.8},  {8, 27.8},  {0, 27.8},  {12, 27.8},
                           {25, 27.8}, {10, 27.8}, {15, 27.8}, {16, 27.8}};
    double sum = 0;
    for (const Chance& c : last) {
        EXPECT_NEAR(chanceOf(weights::from4000, c.id) * 1000, c.perMille, 0.05) << "id " << c.id;
        // Adds the exact chances, not the rounded ones, so the sum can be held to a tight bound.
        sum += chanceOf(weights::from4000, c.id);
    }
    EXPECT_NEAR(sum, 1.0, 1e-9) << "the listed ids are all the table deals";
}

TEST(WeightTables, SomeShapesAreOnlyReachedByTurning) {
    // Collects the ids of all brackets together; an id dealt in just one of them counts as dealt.
    std::set<int> dealt;
    for (const weights::Bracket& bracket : weights::brackets) {
        for (const weights::GroupRow& row : bracket.rows) {
            for (int i = 0; i < row.ids.count; ++i) {
                dealt.insert(row.ids.ids[std::size_t(i)]);
            }
        }
    }
    std::set<int> neverDealt;
    for (int id = 0; id < shapes::SHAPE_COUNT; ++id) {
        if (!dealt.count(id)) {
            neverDealt.insert(id);
        }
    }
    EXPECT_EQ(neverDealt, (std::set<int>{11, 13, 14, 19, 20, 21, 22, 23, 24, 30, 32, 35, 36}));
}

}  // namespace
