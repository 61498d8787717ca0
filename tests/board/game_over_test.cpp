/*
 * Checks when a round ends and what its end sets off. The first tests fill the tray and the board,
 * call checkGameOver and read the grey marks, the round's state and the log. The later ones cover
 * the record and its counter, the limits of the saved counters, the delayed results and a restart
 * while a line check is still pending. Values that a round reads from the store are written before
 * restart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "assists/rotate_mode.h"
#include "shell/game_scene.h"
#include "board/timer_keys.h"
#include "engine/core/log.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::BoardRows;
using testing_support::EMPTY_BOARD;
using testing_support::runSeconds;

class GameOver : public testing_support::GameTest {
  protected:
    // Takes one shape per slot, with a negative number for an empty slot. The list must cover all
    // the slots, since it is indexed without a check.
    void fillTray(const std::vector<int>& shapes) {
        for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
            scene->clearTraySlot(slot);
            if (shapes[std::size_t(slot)] >= 0) {
                putInTray(slot, shapes[std::size_t(slot)], 4);
            }
        }
    }

    // An empty slot reports false, the same as a piece that fits, so expected lists carry false
    // wherever the tray has -1.
    std::vector<bool> greys() const {
        std::vector<bool> flags;
        for (const Block* piece : scene->tray().pieces()) {
            flags.push_back(piece && piece->getGray());
        }
        return flags;
    }
};

// No two neighbouring cells are free: only single cells fit.
const BoardRows CHEQUERED = {
    "10101010", "01010101", "10101010", "01010101", "10101010", "01010101", "10101010", "01010101",
};
// Column 4 is taken in every row: no straight five lies across, but one stands in column 0.
const BoardRows NO_ROW_OF_FIVE = {
    "00001000", "00001000", "00001000", "00001000", "00001000", "00001000", "00001000", "00001000",
};

// Shape numbers as the block factory takes them.
constexpr int SINGLE = 0;
constexpr int TALL_TWO = 1;
constexpr int WIDE_TWO = 2;
constexpr int WIDE_FIVE = 28;
constexpr int SQUARE = 34;

// The grey list goes slot by slot. The offer is a rotation offered to the player, which the test
// recognises by its log line.
struct OverCase {
    std::string what;
    BoardRows board;
    std::vector<int> tray;
    int coins;
    std::vector<bool> grey;
    bool over;
    bool offer;
};

TEST_F(GameOver, EndsExactlyWhenNoPiecePresentFits) {
    // On the board with column 4 taken, a row has 4 free cells on the left and 3 on the right, so
    // the wide five fits nowhere, but turned upright it fits in any other column. The offer needs
    // all of it together: one stuck piece beside others that fit, a turn that helps and a balance
    // of at least the price. A stuck piece left alone ends the round even though a turn would
    // help.
    const OverCase cases[] = {
        {"nothing fits",
         CHEQUERED,
         {TALL_TWO, WIDE_TWO, SQUARE},
         3,
         {true, true, true},
         true,
         false},
        {"the one piece left of a deal is stuck",
         CHEQUERED,
         {-1, -1, SQUARE},
         3,
         {false, false, true},
         true,
         false},
        {"a turn would help the only piece, but turns never save a round",
         NO_ROW_OF_FIVE,
         {-1, WIDE_FIVE, -1},
         3,
         {false, true, false},
         true,
         false},
        {"one stuck, two fit, a turn fits it",
         NO_ROW_OF_FIVE,
         {SINGLE, WIDE_FIVE, SINGLE},
         RotateMode::PRICE,
         {false, true, false},
         false,
         true},
        {"the same a coin short of the price",
         NO_ROW_OF_FIVE,
         {SINGLE, WIDE_FIVE, SINGLE},
         RotateMode::PRICE - 1,
         {false, true, false},
         false,
         false},
        {"one stuck, two fit, no turn fits it",
         CHEQUERED,
         {SINGLE, SINGLE, SQUARE},
         3,
         {false, false, true},
         false,
         false},
        {"two stuck, one fits",
         CHEQUERED,
         {SINGLE, WIDE_TWO, SQUARE},
         3,
         {false, true, true},
         false,
         false},
        {"an empty tray", CHEQUERED, {-1, -1, -1}, 3, {false, false, false}, false, false},
        {"everything fits",
         EMPTY_BOARD,
         {SQUARE, WIDE_FIVE, SINGLE},
         3,
         {false, false, false},
         false,
         false},
    };
    for (const OverCase& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have ended the round, and checkGameOver does nothing in that state.
        parts().round().setState(STATE_PLAYING);
        parts().coins().setBalance(c.coins);
        setBoard(c.board);
        fillTray(c.tray);
        // The search for a helpful turn rotates the real tray pieces, so their shapes are compared
        // before and after.
        const std::vector<int> shapesBefore = trayShapes();
        // A fresh capture for each case, so an offer logged earlier is not taken for this one's.
        eng::LogCapture log;
        scene->checkGameOver();
        EXPECT_EQ(greys(), c.grey);
        EXPECT_EQ(scene->round().state(), c.over ? STATE_OVER : STATE_PLAYING);
        EXPECT_EQ(log.contains("offering rotation"), c.offer);
        EXPECT_EQ(trayShapes(), shapesBefore) << "four trial turns bring each piece back";
        // Drops the results step that an ended case leaves scheduled, so it cannot carry over into
        // the next.
        scene->unschedule(timer_keys::RESULTS);
    }
}

TEST_F(GameOver, TutorialStepsAndAnEndedRoundTakeNoTest) {
    // No piece in this tray fits this board, so while playing all three would turn grey and the
    // round would end. Unmarked pieces and an unchanged state show that the test was not made at
    // all.
    setBoard(CHEQUERED);
    fillTray({TALL_TWO, WIDE_TWO, SQUARE});
    for (GameState state : {STATE_TUTORIAL_1, STATE_TUTORIAL_2, STATE_TUTORIAL_3, STATE_OVER}) {
        parts().round().setState(state);
        scene->checkGameOver();
        EXPECT_EQ(greys(), (std::vector<bool>{false, false, false})) << state;
        EXPECT_EQ(scene->round().state(), state);
    }
}

struct RecordCase {
    int score;
    int best;
    bool record;
};

TEST_F(GameOver, EndingOnOrAboveTheBestCountsAsARecord) {
    // Equalling the best is enough: 100 against 100 raises the count from 4 to 5, while 99 leaves
    // both the count and the best alone.
    const RecordCase cases[] = {{120, 100, true}, {100, 100, true}, {99, 100, false}};
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.score);
        eng::KeyValueStore& store = eng::KeyValueStore::shared();
        // Written before restart, which reads the stored best and its count for the new round.
        store.setInt("highScore", c.best);
        store.setInt("highScoreCount", 4);
        scene->restart();
        parts().scoring().setScore(c.score);
        eng::LogCapture log;
        // Discards whatever the restart played, so that only the sound of losing is left to
        // compare.
        sounds.takePlayed();
        scene->gameOver();
        EXPECT_EQ(scene->round().state(), STATE_OVER);
        EXPECT_EQ(store.getInt("highScoreCount", 0), c.record ? 5 : 4);
        EXPECT_EQ(store.getInt("highScore", 0), c.record ? c.score : c.best);
        EXPECT_EQ(log.contains("=== c++ reloadAds"), true);
        EXPECT_EQ(sounds.takePlayed(), std::vector<std::string>{"res/sound/lose.mp3"});
    }
}

// A counter that wrapped would be saved and come back negative on every later launch.
TEST_F(GameOver, CountersStopAtTheirLargestValue) {
    constexpr std::int32_t LARGEST = std::numeric_limits<std::int32_t>::max();
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    store.setInt("highScoreCount", LARGEST);
    scene->restart();
    parts().scoring().setScore(10);
    scene->gameOver();
    EXPECT_EQ(scene->scoring().highScoreCount(), LARGEST);
    EXPECT_EQ(store.getInt("highScoreCount", 0), LARGEST);

    // The balance changes only through subCoin: a negative amount is a coin earned.
    parts().coins().setBalance(LARGEST);
    // One more than the largest value does not fit in 32 bits, so the balance has to stay where it
    // is, in memory and in the store alike.
    scene->subCoin(-1);
    EXPECT_EQ(scene->coins().balance(), LARGEST);
    EXPECT_EQ(store.getInt("coin", 0), LARGEST);
    // Spending still works from the limit, so the stop is a ceiling and does not freeze the
    // balance.
    scene->subCoin(1);
    EXPECT_EQ(store.getInt("coin", 0), LARGEST - 1);
}

TEST_F(GameOver, TheBoardGreysAndTheResultsFollowTwoSecondsLater) {
    setBoard(CHEQUERED);
    fillTray({TALL_TWO, WIDE_TWO, SQUARE});
    parts().scoring().setScore(7);
    eng::LogCapture log;
    scene->checkGameOver();
    ASSERT_EQ(scene->round().state(), STATE_OVER);
    // The pieces are hidden but stay in their slots, which the touch at the end of this test
    // relies on.
    for (const Block* piece : scene->tray().pieces()) {
        EXPECT_FALSE(piece->isVisible());
    }
    // The two waits add up to 2.05 seconds and so bracket the two-second delay from both sides.
    runSeconds(1.9f);
    EXPECT_FALSE(log.contains("round is over"));
    runSeconds(0.15f);
    EXPECT_TRUE(log.contains("round is over with 7 points"));
    // Only occupied squares have a cell to colour; the empty ones are skipped.
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (const UBlock* cell = scene->board().cell(r, c)) {
                EXPECT_EQ(cell->color(), (eng::Color3B{100, 100, 100})) << r << ", " << c;
            }
        }
    }
    // The finger can no longer pick a piece up.
    touchDown(scene->tray().piece(0)->worldPosition());
    EXPECT_EQ(scene->heldPiece().piece(), nullptr);
}

TEST_F(GameOver, ANewRoundDropsWhatTheOldOneLeftPending) {
    setBoard({"11111110", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
              "00000000"});
    putInTray(0, SINGLE, 2);
    runSeconds(0.7f);
    drag(0, 0, 7);
    // The row is complete yet still on the board, which proves that the line check is waiting and
    // has not run. Without this the restart would have nothing to drop.
    ASSERT_EQ(board()[0], "11111112");
    scene->restart();
    // Long enough for a line check that survived the restart to run and score.
    runSeconds(1.0f);
    EXPECT_EQ(scene->scoring().score(), 0)
        << "the old round's line check did not score in the new one";
    EXPECT_EQ(scene->scoring().comboCount(), 0);
}

}  // namespace
