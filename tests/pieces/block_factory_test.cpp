/*
 * Exercises the factory that loads a weight table by score, draws shape ids from it and builds
 * pieces. The factory is one shared instance that keeps the last loaded table, so a test that
 * draws by weight first calls initWeightBlockGroup with its own score. The PieceGenerator tests
 * look only at groups and drawn ids; the PieceBuilding tests create real pieces and therefore run
 * on the engine fixture.
 */
#include "pieces/block_factory.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/random.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "tests/pieces/piece_fixture.h"

namespace {

// totalWeight is the running total stored in the last group, which equals the sum of the bracket's
// weights.
struct BracketCase {
    int score;
    int totalWeight;
    int groupCount;
};

TEST(PieceGenerator, ScoreSelectsItsBracket) {
    // Scores come in pairs around each limit: 999 still gives the first table with 20, 1000
    // already gives 26. Negative scores use the first table and there is no upper limit on the
    // last.
    const BracketCase cases[] = {
        {INT_MIN, 20, 8}, {-1, 20, 8},    {0, 20, 8},     {999, 20, 8},
        {1000, 26, 10},   {1999, 26, 10}, {2000, 31, 11}, {2999, 31, 11},
        {3000, 34, 12},   {3999, 34, 12}, {4000, 36, 12}, {INT_MAX, 36, 12},
    };
    BlockFactory& factory = BlockFactory::getInstance();
    for (const BracketCase& c : cases) {
        factory.initWeightBlockGroup(c.score);
        // back() below needs at least one group.
        ASSERT_FALSE(factory.getGroups().empty());
        EXPECT_EQ(factory.getGroups().back().totalWeight, c.totalWeight) << "score " << c.score;
        EXPECT_EQ(factory.getGroups().size(), std::size_t(c.groupCount)) << "score " << c.score;
    }
}

TEST(PieceGenerator, LoadingReplacesTheGroupsAndFillsRunningTotals) {
    BlockFactory& factory = BlockFactory::getInstance();
    // The larger table is loaded first and the small one twice, so groups left over from an
    // earlier load would show up as extra totals.
    factory.initWeightBlockGroup(5000);
    factory.initWeightBlockGroup(0);
    factory.initWeightBlockGroup(0);
    std::vector<int> totals;
    for (const WeightBlockGroup& group : factory.getGroups()) {
        totals.push_back(group.totalWeight);
    }
    // Each entry adds its group's weight to the one before: weights 4, 3, 4, 1, 2, 4, 1, 1 give 4,
    // 7, 11 and so on up to 20.
    EXPECT_EQ(totals, (std::vector<int>{4, 7, 11, 12, 14, 18, 19, 20}));
    EXPECT_EQ(factory.getGroups()[0].blockIds, (std::vector<int>{27, 26}));
}

struct DrawCase {
    int score;
    int r;
    std::vector<int> ids;
};

TEST(PieceGenerator, DrawFallsIntoTheFirstGroupWhoseTotalReachesIt) {
    // At score 0 the first totals are 4, 7 and 11, so a draw of 4 still belongs to the first
    // group, 5 and 7 are the ends of the second, and 8 opens the third.
    const DrawCase cases[] = {
        {0, 1, {27, 26}},     {0, 4, {27, 26}},     {0, 5, {4}},  {0, 7, {4}},
        {0, 8, {1, 2}},       {0, 19, {34}},        {0, 20, {0}}, {4000, 1, {28, 29}},
        {4000, 35, {15, 16}}, {4000, 36, {15, 16}},
    };
    BlockFactory& factory = BlockFactory::getInstance();
    for (const DrawCase& c : cases) {
        factory.initWeightBlockGroup(c.score);
        const int index = factory.groupIndexForDraw(c.r);
        // Checked before the cast below, which would turn -1 into a huge index.
        ASSERT_GE(index, 0) << "r " << c.r;
        EXPECT_EQ(factory.getGroups()[std::size_t(index)].blockIds, c.ids)
            << "score " << c.score << ", r " << c.r;
    }
    // The last case left the 4000 table loaded, whose total of 36 would still cover a draw of 21.
    factory.initWeightBlockGroup(0);
    EXPECT_EQ(factory.groupIndexForDraw(21), -1) << "beyond the total";
}

// Each shape's share of a large seeded sample against the table's chance. The bound is seven
// standard deviations of the binomial share, which a correct draw never leaves.
TEST(PieceGenerator, ShapeFrequenciesFollowTheWeights) {
    // A chance is the group's weight over the total, split evenly among the group's ids: 27 and 26
    // share 4 of 20, hence 0.1 each.
    struct Table {
        int score;
        std::map<int, double> chances;
    };
    const Table tables[] = {
        {0,
         {{27, 0.1},
          {26, 0.1},
          {4, 0.15},
          {1, 0.1},
          {2, 0.1},
          {33, 0.05},
          {5, 0.05},
          {8, 0.05},
          {9, 0.2},
          {34, 0.05},
          {0, 0.05}}},
        {4000, {{28, 1 / 36.0}, {29, 1 / 36.0}, {26, 2.5 / 36}, {27, 2.5 / 36}, {3, 2.5 / 36},
                {4, 2.5 / 36},  {1, 2 / 36.0},  {2, 2 / 36.0},  {31, 1 / 36.0}, {33, 1 / 36.0},
                {5, 1 / 36.0},  {6, 1 / 36.0},  {7, 1 / 36.0},  {8, 1 / 36.0},  {9, 5 / 36.0},
                {34, 3 / 36.0}, {0, 1 / 36.0},  {12, 1 / 36.0}, {25, 1 / 36.0}, {10, 1 / 36.0},
                {15, 1 / 36.0}, {16, 1 / 36.0}}},
    };
    constexpr int SAMPLE = 200000;
    BlockFactory& factory = BlockFactory::getInstance();
    // A fixed seed gives the same sample on every run.
    eng::reseedRandom(7);
    for (const Table& table : tables) {
        SCOPED_TRACE(table.score);
        factory.initWeightBlockGroup(table.score);
        std::map<int, int> seen;
        for (int i = 0; i < SAMPLE; ++i) {
            ++seen[factory.drawShapeId()];
        }
        for (auto [id, count] : seen) {
            EXPECT_TRUE(table.chances.count(id)) << "shape " << id << " is not in the table";
        }
        for (auto [id, chance] : table.chances) {
            // An id that was never drawn reads as zero here and fails the bound.
            const double share = double(seen[id]) / SAMPLE;
            // For a chance of 0.1 the bound is 7 * sqrt(0.09 / 200000), about 0.0047.
            const double bound = 7 * std::sqrt(chance * (1 - chance) / SAMPLE);
            EXPECT_NEAR(share, chance, bound) << "shape " << id;
        }
    }
}

class PieceBuilding : public testing_support::EngineTest {};

TEST_F(PieceBuilding, NewPieceTakesShapeColourAndTrayState) {
    // Shape 30 is in none of the weight tables; building by id does not depend on the loaded
    // table.
    Block* piece = BlockFactory::getInstance().getNewBlock(30, 5);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getShapeId(), 30);
    EXPECT_EQ(piece->getBlockColor(), 5);
    EXPECT_EQ(piece->getBlockCount(), 5);
    for (int slot = 0; slot < Block::SLOT_COUNT; ++slot) {
        // Slots run row by row, so slot 13 is row 2, column 3.
        UBlock* cell = piece->getCell(slot / 5, slot % 5);
        EXPECT_EQ(piece->getColorData()[std::size_t(slot)], cell ? 5 : 0) << "slot " << slot;
        if (cell) {
            EXPECT_EQ(cell->getState(), BLOCK_STATE_TRAY);
            EXPECT_EQ(cell->getColor(), 5);
        }
    }
}

TEST_F(PieceBuilding, WeightedPieceComesFromTheLoadedTable) {
    BlockFactory& factory = BlockFactory::getInstance();
    factory.initWeightBlockGroup(0);
    for (int i = 0; i < 50; ++i) {
        Block* piece = factory.getNewBlockByWeight(4);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getBlockColor(), 4);
        const int id = piece->getShapeId();
        // These are the eleven ids of the score 0 table.
        EXPECT_TRUE(id == 0 || id == 1 || id == 2 || id == 4 || id == 5 || id == 8 || id == 9 ||
                    id == 26 || id == 27 || id == 33 || id == 34)
            << id;
    }
}

}  // namespace
