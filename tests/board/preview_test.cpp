/*
 * Follows the preview of lines that a held piece would complete, through both the colours on show
 * and the state of each cell. The tests set up two nearly full lines that cross, put a single cell
 * in the tray and drag it without letting go, so that each later touch move changes the preview.
 * One test lets go instead and watches the preview last until the line is cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/finger.h"
#include "shell/game_scene.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::BoardRows;
using testing_support::runSeconds;

class LinePreview : public testing_support::GameTest {
  protected:
    // Each board cell's state as a digit, '.' where empty.
    BoardRows states() const {
        BoardRows rows(8, std::string(8, '.'));
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (const UBlock* cell = scene->board().cell(r, c)) {
                    // One character per cell, so the digit is right only for states 0 to 9. Empty
                    // needs its own sign because 0 is the state of an ordinary cell outside the
                    // preview.
                    rows[std::size_t(r)][std::size_t(c)] = char('0' + cell->getState());
                }
            }
        }
        return rows;
    }

    // Moves the held piece's anchor onto the centre of (row, column), or any point.
    void hoverAt(eng::Vec2 anchor) { touchMove(anchor - eng::Vec2(0, Finger::LIFT_HEIGHT)); }
};

// Row 3 lacks column 2; column 5 lacks row 6; they cross at (3, 5).
const BoardRows CROSSING = {
    "00000200", "00000200", "00000200", "33033333", "00000200", "00000200", "00000000", "00000200",
};

struct HoverCase {
    std::string what;
    eng::Vec2 anchor;
    BoardRows colours;
    BoardRows states;
};

TEST_F(LinePreview, LinesFollowTheSpotAndRevertWhenItMoves) {
    setBoard(CROSSING);
    putInTray(0, 0, 6);
    runSeconds(0.7f);
    drag(0, 6, 0, false);
    // The steps share one drag and build on each other: every step must first undo what the one
    // before it marked. A shift of (20, -15) is less than half a cell, so the spot is still (3,
    // 2). Moving on to column 5 takes row 3 back to colour 3 and state 0, except for (3, 5), which
    // belongs to both lines.
    const HoverCase path[] = {
        {"completes nothing",
         centre(6, 0),
         CROSSING,
         {".....0..", ".....0..", ".....0..", "00.00000", ".....0..", ".....0..", "........",
          ".....0.."}},
        {"completes row 3",
         centre(3, 2),
         {"00000200", "00000200", "00000200", "66066666", "00000200", "00000200", "00000000",
          "00000200"},
         {".....0..", ".....0..", ".....0..", "33.33333", ".....0..", ".....0..", "........",
          ".....0.."}},
        {"still row 3, a little to the side",
         centre(3, 2) + eng::Vec2(20, -15),
         {"00000200", "00000200", "00000200", "66066666", "00000200", "00000200", "00000000",
          "00000200"},
         {".....0..", ".....0..", ".....0..", "33.33333", ".....0..", ".....0..", "........",
          ".....0.."}},
        {"completes column 5: row 3 back but for the crossing",
         centre(6, 5),
         {"00000600", "00000600", "00000600", "33033633", "00000600", "00000600", "00000000",
          "00000600"},
         {".....3..", ".....3..", ".....3..", "00.00300", ".....3..", ".....3..", "........",
          ".....3.."}},
        {"off the board",
         centre(7, 5) + eng::Vec2(0, -400),
         CROSSING,
         {".....0..", ".....0..", ".....0..", "00.00000", ".....0..", ".....0..", "........",
          ".....0.."}},
    };
    for (const HoverCase& step : path) {
        SCOPED_TRACE(step.what);
        hoverAt(step.anchor);
        EXPECT_EQ(shownBoard(), step.colours);
        EXPECT_EQ(states(), step.states);
    }
    // With the piece off the board no cell may keep a borrowed colour, or it would stay wrong
    // after the preview.
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (const UBlock* cell = scene->board().cell(r, c)) {
                EXPECT_EQ(cell->getColor(), cell->getOriginColor());
            }
        }
    }
}

// Row 3 and the piece both have colour 3, so the shown colours cannot tell a marked line from a
// plain one; only the states, 3 instead of 0, reveal the preview.
TEST_F(LinePreview, APieceOfTheLinesOwnColourStillMarksIt) {
    setBoard(CROSSING);
    putInTray(0, 0, 3);
    runSeconds(0.7f);
    drag(0, 3, 2, false);
    EXPECT_EQ(shownBoard(), CROSSING);
    EXPECT_EQ(states()[3], "33.33333");
}

TEST_F(LinePreview, ADropKeepsThePreviewUntilTheLinesClear) {
    setBoard(CROSSING);
    putInTray(0, 0, 6);
    runSeconds(0.7f);
    drag(0, 3, 2);
    EXPECT_EQ(shownBoard()[3], "66666666");
    // Clearing waits for a while after the drop, so the row is still there in the piece's colour
    // just above and gone here. Column 5 loses only its crossing cell (3, 5) and goes on with
    // colour 2 and state 0.
    runSeconds(0.45f);
    EXPECT_EQ(board()[3], "00000000");
    EXPECT_EQ(board()[0], "00000200");
    EXPECT_EQ(states(), (BoardRows{".....0..", ".....0..", ".....0..", "........", ".....0..",
                                   ".....0..", "........", ".....0.."}));
}

}  // namespace
