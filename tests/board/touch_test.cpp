/*
 * Follows a finger through the game screen: picking up a piece, moving it with its landing
 * preview, and releasing or cancelling it. A release sets off delayed work, a line check after 0.4
 * s and a game-over test after 0.66 s when a piece was dropped, so most tests step the clock to
 * just before and just after such a moment. touchDown(), touchMove() and touchUp() take the
 * finger's place, while a lifted piece sits LIFT_HEIGHT above it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/finger.h"
#include "board/timer_keys.h"
#include "engine/core/log.h"
#include "shell/game_scene.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::BoardRows;
using testing_support::EMPTY_BOARD;
using testing_support::runFrames;
using testing_support::runSeconds;

class Touches : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fatal failure in the base SetUp() returns only from that function, so without this
        // test the frames would run on a scene that may not be ready.
        if (!HasFatalFailure()) {
            // The dealt pieces have slid in and the deal's grey test has run.
            runSeconds(0.7f);
            // Throws away the sounds of the start, so that a test sees only those of its own
            // touches.
            sounds.takePlayed();
        }
    }
};

// No two neighbouring cells are free, so a single cell still fits but no larger shape of touching
// cells does. No line is full either.
const BoardRows CHEQUERED = {
    "10101010", "01010101", "10101010", "01010101", "10101010", "01010101", "10101010", "01010101",
};
// Row 0 lacks its last cell.
const BoardRows ROW_0_OPEN_AT_7 = {
    "11111110", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
};

TEST_F(Touches, ATapLiftsThePieceAndSendsItBackAndTheGameOverTestStillRuns) {
    setBoard(CHEQUERED);
    putInTray(0, 0, 4);
    putInTray(1, 34, 4);
    putInTray(2, 0, 5);
    Block* piece = scene->tray().piece(0);
    const eng::Vec2 home = piece->position();

    touchDown(home);
    EXPECT_EQ(scene->heldPiece().piece(), piece);
    EXPECT_EQ(piece->position(), home + eng::Vec2(0, Finger::LIFT_HEIGHT));
    EXPECT_TRUE(piece->isLifted);
    EXPECT_EQ(piece->localZOrder(), 100);
    EXPECT_EQ(piece->getCell(4, 2)->getState(), BLOCK_STATE_LIFTED);
    runSeconds(0.1f);
    EXPECT_NEAR(piece->scale(), 0.95f, 1e-4f);

    touchUp(home);
    EXPECT_EQ(scene->heldPiece().piece(), nullptr);
    EXPECT_FALSE(piece->isLifted);
    EXPECT_EQ(piece->scale(), scene->tray().pieceScale());
    runFrames(2);
    EXPECT_EQ(piece->position(), home);
    EXPECT_EQ(piece->localZOrder(), 0);
    EXPECT_EQ(piece->getCell(4, 2)->getState(), BLOCK_STATE_TRAY);
    EXPECT_EQ(sounds.takePlayed(), (std::vector<std::string>{
                                       "res/sound/block_pickup.mp3",
                                       "res/sound/Block_Misplacing_Sound.mp3",
                                   }));

    EXPECT_FALSE(scene->tray().piece(1)->getGray());
    // Together with the two frames this is about 0.53 s after the release, when the test is still
    // due; 0.05 s later it has run.
    runSeconds(0.5f);
    EXPECT_TRUE(scene->isScheduled(timer_keys::GAME_OVER_TEST));
    EXPECT_FALSE(scene->tray().piece(1)->getGray());
    runSeconds(0.05f);
    EXPECT_FALSE(scene->isScheduled(timer_keys::GAME_OVER_TEST));
    EXPECT_TRUE(scene->tray().piece(1)->getGray()) << "the square fits nowhere";
    EXPECT_EQ(scene->round().state(), STATE_PLAYING) << "the singles still fit";
}

struct HitCase {
    eng::Vec2 offset;
    bool picks;
};

TEST_F(Touches, AnyPieceIsPickedUpFromASquareOf300AroundItsMiddle) {
    // The square's centre lies 120 × 0.4 = 48 units above the anchor.
    const HitCase cases[] = {
        {{0, 48}, true},   {{149, 48}, true},  {{-149, 48}, true},
        {{0, 197}, true},  {{0, -101}, true},  {{151, 48}, false},
        {{0, 199}, false}, {{0, -103}, false}, {{-152, 48}, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        // A fresh piece for each case, so that one pick-up cannot shift the place the next offset
        // is measured from.
        Block* single = putInTray(1, 0, 4);
        const eng::Vec2 at = single->worldPosition() + c.offset;
        touchDown(at);
        EXPECT_EQ(scene->heldPiece().piece() == single, c.picks);
        touchUp(at);
        runFrames(2);
    }
}

TEST_F(Touches, NoPickUpWhileInputIsLockedOrTheRoundIsOver) {
    Block* piece = scene->tray().piece(1);
    const eng::Vec2 home = piece->position();
    parts().round().setInputLocked(true);
    touchDown(home);
    EXPECT_EQ(scene->heldPiece().piece(), nullptr);
    // The touch ends while the lock is still on, so nothing of it is left for the second attempt.
    touchUp(home);
    parts().round().setInputLocked(false);
    parts().round().setState(STATE_OVER);
    touchDown(home);
    EXPECT_EQ(scene->heldPiece().piece(), nullptr);
    EXPECT_EQ(piece->position(), home);
}

TEST_F(Touches, TheLandingPreviewFollowsTheCellUnderTheAnchor) {
    putInTray(2, 34, 4);
    Block* preview = scene->tray().preview(2);
    drag(2, 4, 4, false);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->position(), centre(4, 4));
    EXPECT_EQ(preview->opacity(), 120);
    // A little further within the same cell: the preview stays on the cell's centre.
    touchMove(centre(4, 4) - eng::Vec2(20, Finger::LIFT_HEIGHT + 30));
    // The finger was placed so that the piece's anchor lies 20 units left of and 30 below the
    // centre, which is still within cell (4, 4).
    EXPECT_EQ(preview->position(), centre(4, 4));
    // Off the board: hidden.
    const eng::Vec2 off = centre(7, 4) + eng::Vec2(0, -900);
    touchMove(off);
    EXPECT_FALSE(preview->isVisible());
    touchUp(off);
}

TEST_F(Touches, TheLastPieceDealsTheNextTrayBeforeItsLineCheck) {
    setBoard(ROW_0_OPEN_AT_7);
    // With slots 0 and 2 empty, the piece in slot 1 is the last one, and dropping it calls for a
    // new tray.
    scene->clearTraySlot(0);
    scene->clearTraySlot(2);
    putInTray(1, 0, 2);
    drag(1, 0, 7);
    for (const int shape : trayShapes()) {
        EXPECT_GE(shape, 0) << "dealt at the release";
    }
    EXPECT_EQ(board()[0], "11111112") << "the full row waits for the line check";
    EXPECT_EQ(scene->scoring().score(), 0);
    runSeconds(0.4f);
    EXPECT_EQ(board(), EMPTY_BOARD);
    EXPECT_EQ(scene->scoring().score(), 1 + 10);
}

TEST_F(Touches, ADropIsCheckedAfter0point4AndTestedForGameOverAfter0point66) {
    setBoard(ROW_0_OPEN_AT_7);
    putInTray(0, 0, 2);
    drag(0, 0, 7);
    EXPECT_EQ(sounds.takePlayed(), (std::vector<std::string>{
                                       "res/sound/block_pickup.mp3",
                                       "res/sound/blockchoose.mp3",
                                   }));
    EXPECT_EQ(scene->scoring().dropScore(), 1);
    // 0.38 s is just short of the line check; the next 0.04 s pass its 0.4 s.
    runSeconds(0.38f);
    EXPECT_EQ(board()[0], "11111112");
    runSeconds(0.04f);
    EXPECT_EQ(board()[0], "00000000");
    EXPECT_EQ(eng::KeyValueStore::shared().getInt("score", 0), 11) << "saved after the check";
    // Brings the time to 0.62 s with the game-over test still due. Another 0.06 s make 0.68 s,
    // past its 0.66 s.
    runSeconds(0.2f);
    EXPECT_TRUE(scene->isScheduled(timer_keys::GAME_OVER_TEST));
    runSeconds(0.06f);
    EXPECT_FALSE(scene->isScheduled(timer_keys::GAME_OVER_TEST));
}

TEST_F(Touches, TwoDropsWithinTheCheckDelayAreBothScored) {
    setBoard(ROW_0_OPEN_AT_7);
    putInTray(0, 0, 2);
    putInTray(1, 0, 3);
    drag(0, 0, 7);
    // Lands before the first drop's check is due. If it replaced that check or its cell count, the
    // total of 12 would come out short.
    drag(1, 5, 5);
    runSeconds(0.5f);
    EXPECT_EQ(scene->scoring().score(), 11 + 1) << "the row's clear and the second single";
    EXPECT_EQ(board()[5], "00000300");
    EXPECT_EQ(board()[0], "00000000");
}

TEST_F(Touches, ACancelledTouchSendsThePieceHomeInANewColour) {
    setBoard({"11111100", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
              "00000000"});
    // Colour 1 is not in the pool for tray pieces, so any colour drawn after the cancel is sure to
    // differ from it.
    putInTray(0, 2, 1);
    const eng::Vec2 finger = drag(0, 0, 7, false);
    ASSERT_TRUE(scene->tray().preview(0)->isVisible());
    // The preview changes how the cells look, not the board's own colours, and the held piece is
    // not on the board yet.
    ASSERT_EQ(board()[0], "11111100");
    EXPECT_EQ(scene->board().cell(0, 0)->getState(), BLOCK_STATE_PLACED) << "row 0 is previewed";
    sounds.takePlayed();
    touchCancel(finger);
    runFrames(2);
    Block* piece = scene->tray().piece(0);
    EXPECT_EQ(piece->position(), piece->trayPosition);
    EXPECT_NE(piece->getBlockColor(), 1) << "colours come from the pool, which holds no 1";
    EXPECT_EQ(piece->getDistance(), 108);
    EXPECT_FALSE(scene->tray().preview(0)->isVisible());
    EXPECT_EQ(scene->board().cell(0, 0)->getState(), BLOCK_STATE_NORMAL);
    EXPECT_EQ(sounds.takePlayed(),
              std::vector<std::string>{"res/sound/Block_Misplacing_Sound.mp3"});
    EXPECT_FALSE(scene->isScheduled(timer_keys::GAME_OVER_TEST))
        << "no game-over test after a cancel";
}

TEST_F(Touches, InRotateModeAPieceLiftsAfterAHoldOrALongerMove) {
    parts().rotateMode().setActive(true);
    Block* piece = scene->tray().piece(1);
    const eng::Vec2 home = piece->position();
    touchDown(home);
    EXPECT_EQ(scene->heldPiece().piece(), piece);
    EXPECT_FALSE(piece->isLifted);
    // A quarter of a second is too short a hold; with the next 0.06 s, 0.31 s in all, the piece
    // lifts.
    runSeconds(0.25f);
    EXPECT_FALSE(piece->isLifted);
    runSeconds(0.06f);
    EXPECT_TRUE(piece->isLifted);
    EXPECT_EQ(piece->position(), home + eng::Vec2(0, Finger::LIFT_HEIGHT));
    touchUp(home);
    // Lets the piece get back to its home, where the second attempt touches it.
    runFrames(2);

    touchDown(home);
    // 60 units are not enough to lift the piece, while 101 from the same start are, with no wait
    // in between.
    touchMove(home + eng::Vec2(0, 60));
    EXPECT_FALSE(piece->isLifted);
    touchMove(home + eng::Vec2(0, 101));
    EXPECT_TRUE(piece->isLifted);
    touchUp(home);
}

}  // namespace
