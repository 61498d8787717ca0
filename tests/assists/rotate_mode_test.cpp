/*
 * Follows rotate mode from the button that turns it on, through taps that turn tray pieces, to the
 * drop, cancel or new round that ends it. Entering saves the tray's shapes and colours, and a
 * later comparison with them decides whether a drop costs coins, while a cancel puts them back.
 * The screen tests depend on time: the mode outlives a drop by about 0.4 s, so the waits are
 * chosen to fall just before or after that moment. The last tests drive the mode object alone,
 * with pieces from the factory and no scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assists/rotate_mode.h"
#include "board/finger.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"
#include "tests/assists/assist_fixture.h"
#include "tests/pieces/piece_fixture.h"

namespace {

using testing_support::BoardRows;
using testing_support::EMPTY_BOARD;
using testing_support::runFrames;
using testing_support::runSeconds;

// Inside this namespace the fixture's name hides the game's class, which is why the tests write
// ::RotateMode when they mean the class with PRICE and SLOTS.
class RotateMode : public testing_support::AssistTest {
  protected:
    // The drop is settled 0.4 s later, the game-over test 0.66 s later.
    void dropAndSettle(int slot, int row, int column) {
        drag(slot, row, column);
        runSeconds(0.7f);
    }

    // The parameter hides the fixture's own sounds member: pass a list already fetched with
    // takePlayed(), because a second fetch would come back without those sounds.
    bool played(const std::vector<std::string>& sounds, const std::string& path) {
        return std::find(sounds.begin(), sounds.end(), path) != sounds.end();
    }
};

// Shape ids as the factory numbers them. A turn swaps TALL_TWO and WIDE_TWO, while CORNER takes
// four turns to come back and is shape 7 after two.
constexpr int SINGLE = 0;
constexpr int TALL_TWO = 1;
constexpr int WIDE_TWO = 2;
constexpr int TALL_THREE = 3;
constexpr int CORNER = 5;

// Lifting and turning are separate results: a slide lifts the piece before release, yet a short
// one still counts as a tap and turns it. That is why the case holds a flag for each.
struct TouchCase {
    std::string what;
    float seconds;
    float travel;
    bool liftedBeforeRelease;
    bool turned;
};

TEST_F(RotateMode, OnlyATouchShorterThanATapTurnsThePieceAndEveryTouchSendsItHome) {
    const TouchCase cases[] = {
        {"a quick tap", 0.05f, 0, false, true},
        {"a tap just under the tap time", 0.25f, 0, false, true},
        {"a hold past the tap time lifts it", 0.35f, 0, true, false},
        {"a slide past 100 units lifts it at once, and the touch is still short", 0.1f, 120, true,
         true},
        {"a long hold and a slide", 0.5f, 150, true, false},
    };
    press("btn_rotation");
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tray for each case, since a turn in the last one would leave the piece wide and
        // the expected shape would be wrong.
        setTray({TALL_TWO, SINGLE, SINGLE});
        Block* piece = scene->tray().piece(0);
        const eng::Vec2 home = piece->position();
        touchDown(piece->worldPosition());
        EXPECT_EQ(scene->heldPiece().piece(), piece);
        EXPECT_FALSE(piece->isLifted) << "rotate mode waits before it lifts";
        EXPECT_EQ(piece->position(), home);
        runSeconds(c.seconds);
        const eng::Vec2 finger = home + eng::Vec2(c.travel, 0);
        if (c.travel != 0) {
            touchMove(finger);
        }
        EXPECT_EQ(piece->isLifted, c.liftedBeforeRelease);
        touchUp(finger);
        runFrames(3);

        // One turn takes the tall two to the wide two. The preview and the outline are separate
        // blocks for the same slot and have to turn along with the piece.
        const int shape = c.turned ? WIDE_TWO : TALL_TWO;
        EXPECT_EQ(piece->getShapeId(), shape);
        EXPECT_EQ(scene->tray().preview(0)->getShapeId(), shape);
        EXPECT_EQ(scene->tray().outline(0)->getShapeId(), shape);
        // A piece two columns wide rests 22 units right of its slot marker.
        EXPECT_EQ(piece->position(), scene->trayPositionFor(0, piece));
        // trayPosition is compared as well as the position, because a turn changes the piece's
        // width and so its resting place: the remembered one must move too.
        EXPECT_EQ(piece->trayPosition, piece->position());
        EXPECT_EQ(piece->scale(), scene->tray().pieceScale());
        EXPECT_FALSE(piece->isLifted);
        EXPECT_EQ(scene->heldPiece().piece(), nullptr);
        EXPECT_TRUE(scene->rotateMode().active()) << "only a drop ends the mode";
    }
    // The two turns so far cost nothing, as a charge is made when a drop ends the mode.
    EXPECT_EQ(scene->coins().balance(), 3);
}

// taps holds the number of taps for each slot, in slot order, made before the piece in dropSlot is
// dropped.
struct EndCase {
    std::string what;
    std::vector<int> tray;
    std::vector<int> taps;
    int dropSlot;
    bool charged;
};

// What counts is the shape a piece has at the drop, not how often it was tapped. Two taps on the
// tall two go tall, wide, tall and are free; three end on wide and are charged.
TEST_F(RotateMode, TheDropThatEndsTheModeChargesOneCoinOnlyWhenAPieceStandsTurned) {
    const EndCase cases[] = {
        {"no turn", {CORNER, SINGLE, TALL_THREE}, {0, 0, 0}, 1, false},
        {"four turns come back", {CORNER, SINGLE, TALL_THREE}, {4, 0, 0}, 1, false},
        {"two turns of a two-way shape come back",
         {TALL_TWO, SINGLE, TALL_THREE},
         {2, 0, 0},
         2,
         false},
        {"shapes that turn into themselves", {9, 34, 35}, {1, 1, 1}, 0, false},
        {"shapes that turn into themselves", {36, SINGLE, 35}, {1, 1, 1}, 1, false},
        {"another piece dropped", {CORNER, SINGLE, TALL_THREE}, {1, 0, 0}, 1, true},
        {"the turned piece itself dropped", {CORNER, SINGLE, TALL_THREE}, {1, 0, 0}, 0, true},
        {"three turns of a two-way shape, the turned piece dropped",
         {TALL_TWO, SINGLE, SINGLE},
         {3, 0, 0},
         0,
         true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        setBoard(EMPTY_BOARD);
        setTray(c.tray);
        // Sets the balance, the stored value and the label to 3 together, so that each of them can
        // be checked against the same number after the drop.
        setCoins(3);
        press("btn_plus");
        ASSERT_TRUE(scene->rotateMode().active());
        for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
            tapPiece(slot, c.taps[std::size_t(slot)]);
        }
        // Turning the mode on plays rotate_in.mp3 itself. Without emptying the list here, the
        // check for a charge below would hear that sound in the free cases too.
        sounds.takePlayed();
        drag(c.dropSlot, 6, 3);
        // The two waits stand on either side of the 0.4 s settling time: the mode is still on at
        // 0.35 s and off at 0.45 s.
        runSeconds(0.35f);
        EXPECT_TRUE(scene->rotateMode().active()) << "the end waits for the line check";
        runSeconds(0.1f);
        EXPECT_FALSE(scene->rotateMode().active());
        EXPECT_FALSE(ringsShown());
        const int coins = c.charged ? 3 - ::RotateMode::PRICE : 3;
        EXPECT_EQ(scene->coins().balance(), coins);
        EXPECT_EQ(eng::KeyValueStore::shared().getInt("coin", -1), coins);
        EXPECT_EQ(coinLabel(), std::to_string(coins));
        const std::vector<std::string> heard = sounds.takePlayed();
        // The sound tells the two endings apart: a charged end plays the same sound as entering, a
        // free one the same sound as cancelling.
        EXPECT_EQ(played(heard, "res/sound/rotate_in.mp3"), c.charged);
        EXPECT_EQ(played(heard, "res/sound/rotate_out.mp3"), !c.charged);
        // Brings the time since the drop to 0.75 s, past the game-over test at 0.66 s, which would
        // otherwise run on the next case's board and tray.
        runSeconds(0.3f);
    }
}

TEST_F(RotateMode, TheBalanceNeverGoesBelowZero) {
    // Exactly the price is enough to enter and pay. The charge leaves 0, so the next press is
    // refused and must not take the balance further down.
    setCoins(::RotateMode::PRICE);
    setTray({CORNER, SINGLE, SINGLE});
    press("btn_rotation");
    tapPiece(0);
    dropAndSettle(1, 6, 3);
    EXPECT_EQ(scene->coins().balance(), 0);
    EXPECT_FALSE(scene->rotateMode().active());

    press("btn_rotation");
    EXPECT_FALSE(scene->rotateMode().active());
    EXPECT_TRUE(panelPlays("no_ad"));
    EXPECT_EQ(scene->coins().balance(), 0);
    EXPECT_EQ(eng::KeyValueStore::shared().getInt("coin", -1), 0);
}

TEST_F(RotateMode, CancellingPutsBackTheShapesAndCellColoursSavedOnEntering) {
    // The index is row * 5 + column, so the cells lie at (3, 1), (3, 2) and (4, 2) with colours 1,
    // 2 and 3.
    setTray({CORNER, TALL_TWO, SINGLE});
    // A piece whose cells differ in colour shows that each cell gets its own colour back.
    int mixed[Block::SLOT_COUNT] = {};
    mixed[3 * 5 + 1] = 1;
    mixed[3 * 5 + 2] = 2;
    mixed[4 * 5 + 2] = 3;
    scene->tray().piece(0)->initWithData(mixed);
    press("btn_rotation");
    tapPiece(0, 2);
    tapPiece(1);
    ASSERT_EQ(trayShapes(), (std::vector<int>{7, WIDE_TWO, SINGLE}));

    press("btn_rotation");
    EXPECT_FALSE(scene->rotateMode().active());
    EXPECT_EQ(trayShapes(), (std::vector<int>{CORNER, TALL_TWO, SINGLE}));
    // A restored piece must be fit for play again, not just look right: its slot index, name,
    // parent, resting place and scale are what the tray had given it before the turns.
    for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
        SCOPED_TRACE(slot);
        Block* piece = scene->tray().piece(slot);
        EXPECT_EQ(piece->trayIndex, slot);
        EXPECT_EQ(piece->name(), "preBlock" + std::to_string(slot));
        EXPECT_EQ(piece->parent(), scene->layout().gameRoot());
        EXPECT_EQ(piece->position(), scene->trayPositionFor(slot, piece));
        EXPECT_EQ(piece->trayPosition, piece->position());
        EXPECT_EQ(piece->scale(), scene->tray().pieceScale());
        Block* preview = scene->tray().preview(slot);
        EXPECT_EQ(preview->getShapeId(), piece->getShapeId());
        EXPECT_FALSE(preview->isVisible());
        EXPECT_FLOAT_EQ(preview->scale(), 0.95f);
    }
    Block* restored = scene->tray().piece(0);
    for (int r = 0; r < Block::MATRIX_SIZE; ++r) {
        for (int c = 0; c < Block::MATRIX_SIZE; ++c) {
            const UBlock* cell = restored->getCell(r, c);
            // A missing cell reads as 0, the value of an empty entry in mixed, so a lost cell and
            // an extra one both fail.
            EXPECT_EQ(cell ? cell->getColor() : 0, mixed[r * 5 + c]) << r << ", " << c;
            if (cell) {
                EXPECT_EQ(cell->getState(), BLOCK_STATE_TRAY);
            }
        }
    }
    EXPECT_EQ(scene->coins().balance(), 3);
}

// The idle hint outlines the slot's companion: after a cancel it must stand in the shape the
// tray holds again, not in the turn made before, and where that shape completes a line.
TEST_F(RotateMode, AfterACancelTheIdleHintOutlinesTheShapeTheTrayHolds) {
    // Column 0 is taken in rows 0 to 4, so the upright three completes it in rows 5 to 7. Lying
    // flat it would add only one cell to that column.
    setBoard({"10000000", "10000000", "10000000", "10000000", "10000000", "00000000", "00000000",
              "00000000"});
    setTray({TALL_THREE, -1, -1});
    press("btn_rotation");
    tapPiece(0);
    ASSERT_NE(trayShapes()[0], TALL_THREE) << "the tap turned the piece";
    press("btn_rotation");
    ASSERT_FALSE(scene->rotateMode().active());
    ASSERT_EQ(trayShapes()[0], TALL_THREE);

    runSeconds(IdleHint::DELAY + 0.1f);
    Block* outline = scene->tray().outline(0);
    ASSERT_NE(outline, nullptr);
    ASSERT_TRUE(outline->isVisible()) << "the idle hint is shown";
    EXPECT_EQ(outline->getShapeId(), TALL_THREE);
    EXPECT_EQ(outline->parent(), scene->layout().gameRoot());
    // The bar's anchor is its bottom cell: on row 7 it fills column 0.
    EXPECT_EQ(outline->position(), centre(7, 0));
}

TEST_F(RotateMode, ANewDealAfterTheLastPieceIsDroppedStaysAsDealt) {
    // A single piece in the tray, so its drop empties the tray and brings the new deal while the
    // mode is still on.
    setTray({-1, TALL_THREE, -1});
    press("btn_rotation");
    drag(1, 6, 3);
    const std::vector<int> dealt = trayShapes();
    ASSERT_EQ(std::count(dealt.begin(), dealt.end(), -1), 0) << "a new tray is dealt at once";
    runSeconds(0.45f);
    EXPECT_FALSE(scene->rotateMode().active());
    // The end of the mode compares and restores by slot. If slot 1 were still saved, the newly
    // dealt piece there could be taken for a turned one and charged for.
    EXPECT_EQ(trayShapes(), dealt);
    EXPECT_EQ(scene->coins().balance(), 3);
}

TEST_F(RotateMode, ANewRoundLeavesTheModeWithoutEndingTheOldOne) {
    // Nothing fits the old board, so a game-over test of it would end the old round.
    setBoard({"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111",
              "11111110"});
    setTray({CORNER, TALL_TWO, TALL_THREE});
    // With a score of 50, ending the old round would store a high score, so the 0 read below shows
    // that it did not end.
    parts().scoring().setScore(50);
    press("btn_rotation");
    tapPiece(0);
    sounds.takePlayed();
    scene->restart();
    EXPECT_FALSE(scene->rotateMode().active());
    EXPECT_FALSE(ringsShown());
    EXPECT_EQ(scene->round().state(), STATE_PLAYING);
    EXPECT_FALSE(played(sounds.takePlayed(), "res/sound/lose.mp3"));
    EXPECT_EQ(eng::KeyValueStore::shared().getInt("highScore", 0), 0);
    EXPECT_EQ(scene->coins().balance(), 3);
}

// downAfterDrop is the time from the drop of the first piece to the touch on the second, and has
// to stay under 0.4 s for the touch to begin while the mode is on.
struct HeldCase {
    std::string what;
    float downAfterDrop;
    float travel;
};

TEST_F(RotateMode, APieceHeldWhenTheModeEndsStaysInTheFingerAndCanBeDropped) {
    const HeldCase cases[] = {
        {"lifted by a slide", 0.05f, 150},
        {"still waiting to lift", 0.2f, 0},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.what);
        setBoard(EMPTY_BOARD);
        setTray({SINGLE, TALL_THREE, SINGLE});
        press("btn_rotation");
        drag(0, 7, 7);
        runSeconds(c.downAfterDrop);
        eng::Vec2 finger = scene->tray().piece(1)->worldPosition();
        touchDown(finger);
        if (c.travel != 0) {
            finger += eng::Vec2(c.travel, 0);
            touchMove(finger);
        }
        // Both cases come out at 0.45 s after the drop. In the second the finger has then rested
        // for 0.25 s, too short for a lift in rotate mode, so it is the end of the mode that lifts
        // the piece.
        runSeconds(0.4f - c.downAfterDrop + 0.05f);
        ASSERT_FALSE(scene->rotateMode().active());
        Block* held = scene->heldPiece().piece();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held, scene->tray().piece(1));
        EXPECT_TRUE(held->isLifted);
        EXPECT_EQ(held->worldPosition(), finger + eng::Vec2(0, Finger::LIFT_HEIGHT));

        // Anchor on (2, 2): the tall three takes rows 0 to 2 of column 2.
        runFrames(10);
        // The piece rides at a fixed offset from the finger, so moving the finger by the piece's
        // distance from the cell centre puts its anchor on that cell.
        finger += centre(2, 2) - held->worldPosition();
        touchMove(finger);
        touchUp(finger);
        runSeconds(0.7f);
        EXPECT_EQ(board(), (BoardRows{"00400000", "00400000", "00400000", "00000000", "00000000",
                                      "00000000", "00000000", "00000004"}));
    }
}

}  // namespace

namespace {

// The mode's own state, without a screen: pieces made by the factory, turned by hand.
class RotateModeState : public testing_support::EngineTest {
  protected:
    Block* piece(int shape) {
        Block* made = BlockFactory::getInstance().getNewBlock(shape, 4);
        // Holds a reference for the length of the test, since the tray arrays are plain pointers
        // that keep nothing alive. TearDown gives back one reference for each entry in kept.
        made->retain();
        kept.push_back(made);
        return made;
    }
    void TearDown() override {
        for (Block* made : kept) {
            made->release();
        }
        EngineTest::TearDown();
    }
    std::vector<Block*> kept;
};

TEST_F(RotateModeState, EnteringSavesTheTrayAndATurnShowsAgainstIt) {
    Block* corner = piece(CORNER);
    Block* const tray[] = {corner, nullptr, piece(SINGLE)};
    ::RotateMode mode;
    mode.enter(tray);
    ASSERT_TRUE(mode.active());
    EXPECT_TRUE(mode.isSaved(0));
    EXPECT_FALSE(mode.isSaved(1)) << "an empty slot saves nothing";
    EXPECT_EQ(mode.savedShape(0), CORNER);
    EXPECT_EQ(mode.savedColors(0), corner->getColorData());
    EXPECT_FALSE(mode.isTrayTurned(tray));

    corner->rotate();
    EXPECT_TRUE(mode.isTrayTurned(tray));
    // An unturned piece of another shape also counts as turned. A slot must therefore be forgotten
    // at the drop, before a new deal can fill it.
    Block* const refilled[] = {piece(TALL_THREE), nullptr, tray[2]};
    EXPECT_TRUE(mode.isTrayTurned(refilled)) << "the test goes by the saved shape alone";
    mode.leave();
    EXPECT_FALSE(mode.active());
}

// noteDrop has to compare the tray before it forgets the slot. In the last case the dropped piece
// is the only turned one, and the other order would lose the charge.
TEST_F(RotateModeState, ADropNotesWhetherTheTrayStoodTurnedAndForgetsItsSlot) {
    struct Case {
        const char* what;
        int turnedSlot;
        int droppedSlot;
        bool turned;
    };
    const Case cases[] = {
        {"nothing turned", -1, 1, false},
        {"another piece turned", 0, 1, true},
        {"the dropped piece turned", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New pieces for each case, because rotate() changes the block itself.
        Block* const tray[] = {piece(CORNER), piece(CORNER), piece(SINGLE)};
        ::RotateMode mode;
        mode.enter(tray);
        if (c.turnedSlot >= 0) {
            tray[c.turnedSlot]->rotate();
        }
        mode.noteDrop(tray, c.droppedSlot);
        EXPECT_EQ(mode.dropTurned(), c.turned);
        for (int slot = 0; slot < ::RotateMode::SLOTS; ++slot) {
            EXPECT_EQ(mode.isSaved(slot), slot != c.droppedSlot) << slot;
        }
    }
}

}  // namespace
