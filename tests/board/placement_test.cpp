/*
 * Checks which spots accept a piece and what a drop then does to the board, the tray and the
 * piece. The table tests set up a board, take a piece from a tray slot and ask canDropBlock about
 * a point given as a cell centre plus an offset. The drop tests assert that answer first, call
 * dropBlock with the same point, and then read the new cells, once straight away and once after
 * the fall has had time to end.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/game_scene.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::BoardRows;
using testing_support::EMPTY_BOARD;

class Placement : public testing_support::GameTest {};

// One column free in rows 0 to 2: a vertical three fits only there.
const BoardRows NEARLY_FULL_TOP = {
    "11111011", "11111011", "11111011", "00000000", "00000000", "00000000", "00000000", "00000000",
};

struct DropCase {
    std::string what;
    BoardRows board;
    int shapeId;
    // The board cell under the anchor, or a point given by an offset from it.
    int row;
    int column;
    // World units added to the cell's centre, y upwards. A cell is 108 wide, so 54 in one
    // direction lands exactly on its edge.
    eng::Vec2 nudge;
    bool accepted;
};

TEST_F(Placement, FitTestAcrossTheBoard) {
    // The anchor stands for row 4, column 2 of the piece's matrix, so a piece cell lands on anchor
    // row + its row - 4 and anchor column + its column - 2. The straight five thus spans two
    // columns to either side: anchored on column 2 it covers 0 to 4, on 1 it would need column -1,
    // on 6 column 8. The tall five reaches four rows up, so row 4 is the highest anchor it can
    // have. A cell centre lying on the board's edge counts as outside, hence -54 is refused and
    // -53.9 accepted.
    const DropCase cases[] = {
        {"single cell in a corner", EMPTY_BOARD, 0, 0, 0, {}, true},
        {"single cell in the other corner", EMPTY_BOARD, 0, 7, 7, {}, true},
        {"straight five across the bottom", EMPTY_BOARD, 28, 7, 2, {}, true},
        {"straight five one column too far left", EMPTY_BOARD, 28, 7, 1, {}, false},
        {"straight five one column too far right", EMPTY_BOARD, 28, 7, 6, {}, false},
        {"tall five reaching the top row", EMPTY_BOARD, 29, 4, 0, {}, true},
        {"tall five sticking out above", EMPTY_BOARD, 29, 3, 0, {}, false},
        {"three down the free column", NEARLY_FULL_TOP, 3, 2, 5, {}, true},
        {"three next to the free column", NEARLY_FULL_TOP, 3, 2, 4, {}, false},
        {"square over one taken cell", NEARLY_FULL_TOP, 34, 4, 5, {}, false},
        {"square below the taken rows", NEARLY_FULL_TOP, 34, 5, 5, {}, true},
        {"cell centre exactly on the left edge", EMPTY_BOARD, 0, 3, 0, {-54, 0}, false},
        {"just inside the left edge", EMPTY_BOARD, 0, 3, 0, {-53.9f, 0}, true},
        {"cell centre exactly on the right edge", EMPTY_BOARD, 0, 3, 7, {54, 0}, false},
        {"cell centre exactly on the top edge", EMPTY_BOARD, 0, 0, 3, {0, 54}, false},
        {"cell centre exactly on the bottom edge", EMPTY_BOARD, 0, 7, 3, {0, -54}, false},
        {"far off the board", EMPTY_BOARD, 0, 3, 3, {0, -2000}, false},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        setBoard(c.board);
        Block* piece = holdFromTray(0, c.shapeId, 4);
        const eng::Vec2 position = centre(c.row, c.column) + c.nudge;
        EXPECT_EQ(scene->canDropBlock(piece, position), c.accepted);
        EXPECT_EQ(board(), c.board) << "the test changes nothing";
    }
}

TEST_F(Placement, ATrayPieceIsTestedWithItsShrunkenOffsets) {
    // At the tray's scale 0.4 the bounds test sees the cells close to the anchor, while the grid
    // test still steps whole cells: a straight five anchored on column 1 is refused by the grid.
    Block* piece = putInTray(0, 28, 2);
    EXPECT_TRUE(scene->canDropBlock(piece, centre(7, 2)));
    // The leftmost cell has matrix column 0, so the grid looks for board column 1 + 0 - 2 = -1.
    EXPECT_FALSE(scene->canDropBlock(piece, centre(7, 1)));
}

struct TutorialCase {
    GameState state;
    int shapeId;
    int targetRow;
    int targetColumn;
};

TEST_F(Placement, TutorialAcceptsOnlyItsTargetWithoutReadingTheGrid) {
    const TutorialCase cases[] = {
        {STATE_TUTORIAL_1, 3, 5, 3},
        {STATE_TUTORIAL_2, 9, 4, 4},
        {STATE_TUTORIAL_3, 30, 5, 4},
    };
    // With every cell taken the grid rule would refuse even the target, and on the empty board it
    // would accept other cells too, so running both boards shows that the grid plays no part in
    // the answer.
    const BoardRows full(8, std::string(8, '3'));
    for (const TutorialCase& c : cases) {
        SCOPED_TRACE(c.state);
        parts().round().setState(c.state);
        Block* piece = holdFromTray(1, c.shapeId, 2);
        for (const BoardRows& rows : {EMPTY_BOARD, full}) {
            setBoard(rows);
            for (int r = 0; r < 8; ++r) {
                for (int col = 0; col < 8; ++col) {
                    const bool target = r == c.targetRow && col == c.targetColumn;
                    EXPECT_EQ(scene->canDropBlock(piece, centre(r, col)), target)
                        << "cell (" << r << ", " << col << ")";
                }
            }
        }
    }
}

// The shape covers (5, 2), (5, 3), (5, 4), (6, 4) and (7, 4) when anchored on (7, 3), so the
// anchor's own cell stays empty: it is a reference point, not necessarily a cell of the piece. Row
// 7 ends with three cells taken, so no line is completed. No frame runs between the drop and the
// checks, which is what proves that the grid is written at once.
TEST_F(Placement, DropWritesEveryCellAtOnceAndEmptiesTheSlot) {
    setBoard({
        "00000000",
        "00000000",
        "00000000",
        "00000000",
        "00000000",
        "00000000",
        "00000000",
        "10000001",
    });
    Block* piece = holdFromTray(2, 30, 6);
    const eng::Vec2 anchor = centre(7, 3);
    ASSERT_TRUE(scene->canDropBlock(piece, anchor));
    scene->dropBlock(piece, anchor);
    EXPECT_EQ(board(), (BoardRows{
                           "00000000",
                           "00000000",
                           "00000000",
                           "00000000",
                           "00000000",
                           "00666000",
                           "00006000",
                           "10006001",
                       }));
    for (int r = 0; r < Board::MAP_SIZE; ++r) {
        for (int c = 0; c < Board::MAP_SIZE; ++c) {
            // Each cell keeps its own copy of its row and column, which has to agree with the
            // place the grid stores it in; this covers the two cells set up beforehand as well as
            // the five dropped ones.
            if (const UBlock* cell = scene->board().cell(r, c)) {
                EXPECT_EQ(cell->row, r);
                EXPECT_EQ(cell->column, c);
                EXPECT_EQ(cell->parent(), scene->layout().gameRoot());
            }
        }
    }
    const UBlock* fresh = scene->board().cell(5, 2);
    EXPECT_EQ(fresh->getState(), BLOCK_STATE_PLACED);
    EXPECT_EQ(fresh->localZOrder(), 50) << "drawn above the board while it falls";
    EXPECT_EQ(scene->tray().piece(2), nullptr);
    EXPECT_EQ(scene->tray().preview(2), nullptr);
    EXPECT_EQ(scene->tray().outline(2), nullptr);
    EXPECT_EQ(piece->parent(), nullptr) << "the piece left the tree";
}

TEST_F(Placement, DroppedCellsStartUnderThePieceAndRestJustAboveTheirCentres) {
    Block* piece = holdFromTray(0, 9, 5);
    const eng::Vec2 anchor = centre(6, 4) + eng::Vec2(17, -11);
    // Matrix cell (3, 1) becomes board cell (6 + 3 - 4, 4 + 1 - 2) = (5, 3), the one read after
    // the drop. Its offset from the piece is a difference of world positions, so it holds wherever
    // the piece is moved next; it is taken now because the drop takes the piece apart from the
    // tree. The rounding in that difference is why the start is compared with a tolerance.
    const eng::Vec2 start = piece->getCell(3, 1)->worldPosition() - piece->worldPosition();
    piece->setPosition(anchor);
    ASSERT_TRUE(scene->canDropBlock(piece, anchor));
    scene->dropBlock(piece, anchor);
    UBlock* cell = scene->board().cell(5, 3);
    ASSERT_NE(cell, nullptr);
    EXPECT_NEAR(cell->position().x, (anchor + start).x, 1e-3f) << "where the piece's cell was";
    EXPECT_NEAR(cell->position().y, (anchor + start).y, 1e-3f);
    EXPECT_EQ(cell->scale(), 0.72f);
    testing_support::runSeconds(0.5f);
    // The anchor was 17 and -11 off the centre, yet the cells come to rest exactly 8 above their
    // centres: the offset is gone once they settle. The z order is then the row, no longer the
    // raised value of a falling cell.
    for (auto [r, c] : {std::pair{5, 3}, {5, 4}, {6, 3}, {6, 4}}) {
        const UBlock* placed = scene->board().cell(r, c);
        EXPECT_EQ(placed->position(), centre(r, c) + eng::Vec2(0, 8)) << r << ", " << c;
        EXPECT_EQ(placed->localZOrder(), r);
        EXPECT_EQ(placed->scale(), 1.0f);
    }
}

}  // namespace
