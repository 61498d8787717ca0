/*
 * Drops pieces on prepared boards and checks what the line check makes of them: the cells removed,
 * the score, the sound, the vibration and the greying of the tray. The fixture's dropAndCheck
 * places a held piece and calls the check directly, so the grid can be read at once, while the
 * removed cells' fall needs time to run. The prediction tests ask for the line count without
 * dropping anything and verify that the grid is left as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/game_scene.h"
#include "engine/host/desktop_host_table.h"
#include "platform/bp_operation.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::BoardRows;
using testing_support::EMPTY_BOARD;

int cellCount(const BoardRows& rows) {
    int count = 0;
    for (const std::string& row : rows) {
        count += int(std::count_if(row.begin(), row.end(), [](char c) { return c != '0'; }));
    }
    return count;
}

// Looks at direct children only, so a cell that moves from one parent to another lowers one count
// and raises the other.
std::size_t cellChildren(eng::Node* parent) {
    std::size_t cells = 0;
    for (eng::Node* child : parent->children()) {
        cells += dynamic_cast<UBlock*>(child) ? 1 : 0;
    }
    return cells;
}

class Clearing : public testing_support::GameTest {
  protected:
    // A host that counts the vibrations the clears ask for.
    void SetUp() override {
        GameTest::SetUp();
        // The entry is found by class, method and signature together. The lambda keeps a pointer
        // to this fixture to reach the counter.
        host.add(BPOperation::className_appActivity, "vibrate", "()V", [this](auto) {
            ++vibrations;
            return eng::HostValue{};
        });
        eng::setHostCallRoutine(&host);
    }
    void TearDown() override {
        // The routine lives inside this fixture, so the engine must let go of it before the
        // fixture is destroyed.
        eng::setHostCallRoutine(nullptr);
        GameTest::TearDown();
    }

    // Drops a piece as the drag does and runs the line check that follows it.
    void dropAndCheck(int shapeId, int colorNumber, int row, int column) {
        Block* piece = holdFromTray(0, shapeId, colorNumber);
        const eng::Vec2 anchor = centre(row, column);
        // A failed ASSERT leaves only this helper; the calling test goes on and its later
        // expectations fail too.
        ASSERT_TRUE(scene->canDropBlock(piece, anchor));
        // One point for each cell of the piece, set before the check runs. The score expectations
        // below build on this amount.
        parts().scoring().setDropScore(piece->getBlockCount());
        scene->dropBlock(piece, anchor);
        scene->check();
    }

    eng::DesktopHostTable host;
    int vibrations = 0;
};

// The row and column name the cell under the piece's anchor. The cleared count takes a cell shared
// by two lines once, whereas the line count takes both lines.
struct ClearCase {
    std::string what;
    BoardRows before;
    int shapeId;
    int row;
    int column;
    BoardRows after;
    int cleared;
    int lines;
};

TEST_F(Clearing, FullRowsAndColumnsClearTogether) {
    // First case: 7 cells in the row, 7 in the column and the dropped one make 15. Second: two
    // rows and two columns hold 32, less the 4 shared cells, which gives 28. Third: the upright
    // bar completes row 7 with its bottom cell only, so its two upper cells stay behind as 6s.
    const ClearCase cases[] = {
        {"a row and a column share a cell",
         {"00000200", "00000200", "00000200", "11111011", "00000200", "00000200", "00000200",
          "00000200"},
         0,
         3,
         5,
         {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
          "00000000"},
         15,
         2},
        {"two rows and two columns",
         {"00000550", "30000550", "00000550", "44444004", "44444004", "00000550", "00000550",
          "00000551"},
         9,
         4,
         6,
         {"00000000", "30000000", "00000000", "00000000", "00000000", "00000000", "00000000",
          "00000001"},
         28,
         4},
        {"one row leaves the rest",
         {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "02000000",
          "11101111"},
         3,
         7,
         3,
         {"00000000", "00000000", "00000000", "00000000", "00000000", "00060000", "02060000",
          "00000000"},
         8,
         1},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.what);
        setBoard(c.before);
        // The cases share one scene, so score, combo, sounds and vibrations all start from nothing
        // again. A combo left from the case before would make this one no longer a first clearing
        // placement.
        parts().scoring().setScore(0);
        parts().scoring().setHighScore(0);
        parts().scoring().setComboCount(0);
        sounds.takePlayed();
        vibrations = 0;
        // Makes a spare piece of the same shape just to count its cells, since the one dropped is
        // created inside dropAndCheck.
        const int piecesCells =
            BlockFactory::getInstance().getNewBlock(c.shapeId, 6)->getBlockCount();
        dropAndCheck(c.shapeId, 6, c.row, c.column);
        EXPECT_EQ(board(), c.after);
        // What was there plus what was added, less what remains, is what the clear took away.
        EXPECT_EQ(cellCount(c.before) + piecesCells - cellCount(c.after), c.cleared);
        // A first clearing placement scores its cells plus 10 a line.
        EXPECT_EQ(scene->scoring().score(), piecesCells + 10 * c.lines);
        // The file's number is the count of lines cleared, and one sound plays for the whole
        // placement: two lines give sfx_combo_2 alone.
        const std::string sound = "res/sound/sfx_combo_" + std::to_string(c.lines) + ".mp3";
        EXPECT_EQ(sounds.takePlayed(), std::vector<std::string>{sound});
        // One vibration for the placement, however many lines it cleared.
        EXPECT_EQ(vibrations, 1);
    }
}

TEST_F(Clearing, ClearedCellsLeaveTheBoardAndFallOffTheScreen) {
    setBoard({"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
              "11111110"});
    // The scene may have cells of its own among its children, so later counts are taken relative
    // to this one.
    const std::size_t sceneCellsBefore = cellChildren(scene);
    dropAndCheck(0, 2, 7, 7);
    EXPECT_EQ(board(), EMPTY_BOARD) << "the grid is free at once";
    // Seven cells from the prepared row and the dropped one.
    EXPECT_EQ(cellChildren(scene->layout().gameRoot()), 8u)
        << "still on the board until their delay";
    // By now all eight have been handed from the game root to the scene, where they fall; three
    // seconds later they are gone from there as well.
    testing_support::runSeconds(0.17f);
    EXPECT_EQ(cellChildren(scene->layout().gameRoot()), 0u);
    EXPECT_EQ(cellChildren(scene), sceneCellsBefore + 8);
    testing_support::runSeconds(3);
    EXPECT_EQ(cellChildren(scene), sceneCellsBefore);
}

TEST_F(Clearing, NothingFullRegreysTheTrayQuietly) {
    // No 3 x 3 space anywhere, but single cells fit.
    setBoard({"10101010", "01010101", "10101010", "01010101", "10101010", "01010101", "10101010",
              "01010100"});
    Block* square = putInTray(1, 34, 4);
    Block* single = putInTray(2, 0, 5);
    // Starts out wrongly grey, so the check has to lift the mark as well as set it on the square.
    single->setGray(true);
    // Both start above zero so that the reset by a placement without a line is visible.
    parts().scoring().setComboCount(3);
    parts().scoring().setComboSoundIndex(4);
    // Fills the last gap of the chequered pattern, which still leaves every row and column half
    // empty.
    dropAndCheck(0, 2, 7, 7);
    EXPECT_TRUE(square->getGray()) << "fits nowhere";
    EXPECT_FALSE(single->getGray()) << "fits";
    EXPECT_FALSE(scene->tray().preview(1)->isVisible());
    EXPECT_TRUE(sounds.takePlayed().empty());
    EXPECT_EQ(vibrations, 0);
    EXPECT_EQ(scene->scoring().comboCount(), 0);
    EXPECT_EQ(scene->scoring().comboSoundIndex(), 0);
    // The single cell's own point and nothing for lines.
    EXPECT_EQ(scene->scoring().score(), 1);
}

struct PredictionCase {
    std::string what;
    BoardRows board;
    int shapeId;
    int row;
    int column;
    int lines;
};

TEST_F(Clearing, PredictionCountsLinesAndLeavesTheGridAlone) {
    const PredictionCase cases[] = {
        {"nothing", EMPTY_BOARD, 34, 4, 4, 0},
        {"a row and a column",
         {"00000200", "00000200", "00000200", "11111011", "00000200", "00000200", "00000200",
          "00000200"},
         0,
         3,
         5,
         2},
        {"two rows and two columns",
         {"00000550", "30000550", "00000550", "44444004", "44444004", "00000550", "00000550",
          "00000551"},
         9,
         4,
         6,
         4},
    };
    for (const PredictionCase& c : cases) {
        SCOPED_TRACE(c.what);
        setBoard(c.board);
        UBlock* before[Board::MAP_SIZE][Board::MAP_SIZE];
        // Copies the pointers of the whole 10 x 10 array, spare rows and columns included.
        // Comparing them afterwards shows that the very same cells are still in place, which
        // colours alone would not prove.
        std::copy(&scene->board().cells()[0][0], &scene->board().cells()[0][0] + 100,
                  &before[0][0]);
        Block* piece = holdFromTray(0, c.shapeId, 3);
        ASSERT_TRUE(scene->canDropBlock(piece, centre(c.row, c.column)));
        EXPECT_EQ(scene->checkCanEliminateBlock(piece, centre(c.row, c.column)), c.lines);
        EXPECT_TRUE(std::equal(&before[0][0], &before[0][0] + 100, &scene->board().cells()[0][0]));
    }
}

TEST_F(Clearing, PredictionOffTheBoardStaysInsideTheGrid) {
    setBoard(EMPTY_BOARD);
    Block* piece = holdFromTray(0, 29, 3);
    // Rows -4 to 0 of column 0: only the bottom cell lands on the board.
    EXPECT_EQ(scene->checkCanEliminateBlock(piece, centre(0, 0)), 0);
    // A point far beyond the upper left corner puts the entire piece off the board.
    EXPECT_EQ(scene->checkCanEliminateBlock(piece, eng::Vec2(-5000, 5000)), 0);
    // The spare rows and columns of the scratch grid must stay empty, as a cell written there
    // would be a clipped cell that was kept.
    for (int i = 0; i < Board::MAP_SIZE; ++i) {
        for (int beyond : {8, 9}) {
            EXPECT_EQ(scene->board().scratch()[i][beyond], nullptr);
            EXPECT_EQ(scene->board().scratch()[beyond][i], nullptr);
        }
    }
}

}  // namespace
