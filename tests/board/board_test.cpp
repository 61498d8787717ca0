// The board on its own, without a game screen: its full-line count, the grid with a piece laid
// over it, its geometry and the removal of its cells.
#include "board/board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"
#include "pieces/u_block.h"
#include "tests/pieces/piece_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// The vertical bar of three cells, anchored on its bottom cell.
constexpr int BAR_OF_THREE = 3;

// Holds a bare 8 x 8 board of 108-unit cells laid out around the origin. Each cell that fill makes
// is known twice: the grid points at it and the holder node is its parent, so a test can check
// both sides of a removal.
class BoardTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The order matters: setUp forgets the geometry, so computeGeometry has to follow it or
        // every centre would stay at zero.
        board.setUp(8, 108, 0);
        board.computeGeometry(eng::Vec2(0, 0));
        holder = eng::Node::create();
        // This reference keeps the node alive until TearDown gives it back; without it the release
        // pool could free the node while cells still hang on it.
        holder->retain();
    }
    void TearDown() override {
        holder->release();
        EngineTest::TearDown();
    }

    // '1' is a cell, anything else empty.
    void fill(const Rows& rows) {
        // Only adds cells and never clears the squares marked '0', so a test that fills twice must
        // empty the board in between. Expects 8 strings of at least 8 characters.
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (rows[std::size_t(r)][std::size_t(c)] == '1') {
                    UBlock* cell = UBlock::create();
                    cell->initWithColor(1);
                    cell->row = r;
                    cell->column = c;
                    holder->addChild(cell);
                    board.setCell(r, c, cell);
                }
            }
        }
    }

    // Reads only the 8 x 8 playing area. The grid's array is larger, so whatever lands in its
    // spare rows and columns goes unseen here and needs a check of its own.
    static Rows taken(const Board::Grid& grid) {
        Rows rows(8, std::string(8, '0'));
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                rows[std::size_t(r)][std::size_t(c)] = grid[r][c] ? '1' : '0';
            }
        }
        return rows;
    }

    Board board;
    eng::Node* holder = nullptr;
};

struct LinesCase {
    const char* description;
    Rows rows;
    int lines;
};

TEST_F(BoardTest, CountsFullRowsAndFullColumnsAlike) {
    // A cell where two lines cross counts for both, so the crossing case gives 2 and the full
    // board gives 8 rows + 8 columns = 16.
    const LinesCase cases[] = {
        {"empty",
         {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
          "00000000"},
         0},
        {"a row one short",
         {"11111110", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
          "00000000"},
         0},
        {"one row",
         {"00000000", "00000000", "00000000", "11111111", "00000000", "00000000", "00000000",
          "00000000"},
         1},
        {"a row and a column crossing",
         {"00100000", "00100000", "00100000", "11111111", "00100000", "00100000", "00100000",
          "00100000"},
         2},
        {"the last column",
         {"00000001", "00000001", "00000001", "00000001", "00000001", "00000001", "00000001",
          "00000001"},
         1},
        {"full",
         {"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111",
          "11111111"},
         16},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.description);
        // Cells of the previous case would otherwise stay and add to this case's lines.
        board.removeAllCells();
        fill(c.rows);
        EXPECT_EQ(board.countFullLines(), c.lines);
        // With no piece to lay over the grid, the predicted count has to agree with the plain one.
        EXPECT_EQ(board.countFullLinesWith(nullptr, MapPos{}), c.lines);
    }
}

TEST_F(BoardTest, APieceLaidOverTheGridLeavesOutItsCellsOffTheBoard) {
    // Only column 3 is open in rows 3 to 5, so one upright bar completes all three rows at once,
    // while column 3 itself stays short of full.
    const Rows rows = {"00000000", "00000000", "00000000", "11101111",
                       "11101111", "11101111", "00000000", "00000000"};
    fill(rows);
    Block* bar = BlockFactory::getInstance().getNewBlock(BAR_OF_THREE, 2);
    ASSERT_NE(bar, nullptr);

    // MapPos takes the column first: {3, 5} is column 3, row 5. From that bottom cell the bar
    // reaches up over rows 5, 4 and 3.
    EXPECT_EQ(taken(board.withPieceOver(bar, MapPos{3, 5})),
              (Rows{"00000000", "00000000", "00000000", "11111111", "11111111", "11111111",
                    "00000000", "00000000"}));
    EXPECT_EQ(board.countFullLinesWith(bar, MapPos{3, 5}), 3);
    EXPECT_EQ(taken(board.cells()), rows) << "the grid itself stays as it was";

    // Anchored on row 1 the bar's top cell would stand on row -1.
    EXPECT_EQ(taken(board.withPieceOver(bar, MapPos{0, 1})),
              (Rows{"10000000", "10000000", "00000000", "11101111", "11101111", "11101111",
                    "00000000", "00000000"}));
    // The clipped top cell must not turn up in the spare rows and columns either, which taken does
    // not read.
    for (int i = 0; i < Board::MAP_SIZE; ++i) {
        for (int beyond = 8; beyond < Board::MAP_SIZE; ++beyond) {
            EXPECT_EQ(board.scratch()[i][beyond], nullptr);
            EXPECT_EQ(board.scratch()[beyond][i], nullptr);
        }
    }
}

TEST_F(BoardTest, EveryCentreMapsBackToItsCell) {
    // The board is 8 * 108 = 864 wide, so its left edge is at -432 and the first centre half a
    // cell further, at -378. World y grows upwards while rows count downwards, which puts row 0 at
    // +378.
    EXPECT_EQ(board.centre(0, 0), eng::Vec2(-378, 378));
    EXPECT_EQ(board.centre(7, 7), eng::Vec2(378, -378));
    EXPECT_EQ(board.bounds(), eng::Rect(-432, -432, 864, 864));
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            // centre takes the row first and MapPos the column first; swapped arguments would show
            // in all cells off the diagonal.
            EXPECT_EQ(board.cellAt(board.centre(r, c)), (MapPos{c, r})) << r << ", " << c;
            EXPECT_TRUE(board.contains(MapPos{c, r}));
        }
    }
    // One step past the last column, then one step above the first row.
    EXPECT_FALSE(board.contains(MapPos{8, 0}));
    EXPECT_FALSE(board.contains(MapPos{0, -1}));
}

TEST_F(BoardTest, SettingUpAgainForgetsCellsAndGeometry) {
    fill({"10000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
          "00000001"});
    board.setUp(8, 108, 0);
    EXPECT_EQ(board.cell(0, 0), nullptr);
    // Cell (7, 7) had a centre of (378, -378), so a zero here can only come from the reset.
    EXPECT_EQ(board.centre(7, 7), eng::Vec2());
    EXPECT_EQ(board.cellRect(0, 0), eng::Rect());
}

TEST_F(BoardTest, RemovingAllCellsTakesThemOutOfTheTree) {
    fill({"11000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
          "00000011"});
    ASSERT_EQ(holder->children().size(), 4u);
    // Has to do two things for each cell: detach it from its parent and empty its place in the
    // grid. Doing just one would leave either a cell without a place or a pointer to a node that
    // may be gone.
    board.removeAllCells();
    EXPECT_TRUE(holder->children().empty());
    EXPECT_EQ(taken(board.cells()), Rows(8, std::string(8, '0')));
}

}  // namespace
