/*
 * Checks the hint hand that offers rotate mode when a piece is stuck but would fit after a turn.
 * The offer comes out of the game-over test, which a tap on a tray piece sets going, so the tests
 * prepare board, tray and coins first, then tap and wait. Others call autoUseRotate() to show the
 * hand directly, sample its movement, or check which events take it away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assists/rotate_mode.h"
#include "board/timer_keys.h"
#include "tests/assists/assist_fixture.h"

namespace {

using testing_support::BoardRows;
using testing_support::runFrames;
using testing_support::runSeconds;

// Column 4 is taken in every row: no straight five lies across, but one stands in column 0.
const BoardRows NO_ROW_OF_FIVE = {
    "00001000", "00001000", "00001000", "00001000", "00001000", "00001000", "00001000", "00001000",
};
// No two neighbouring cells are free: only single cells fit.
const BoardRows CHEQUERED = {
    "10101010", "01010101", "10101010", "01010101", "10101010", "01010101", "10101010", "01010101",
};

constexpr int SINGLE = 0;
constexpr int WIDE_FIVE = 28;
constexpr int SQUARE = 34;

class RotationOffer : public testing_support::AssistTest {
  protected:
    // A tap on the first piece and its release: the game-over test follows 0.56 s later.
    void tapAndWaitForTheTest() {
        const eng::Vec2 at = scene->tray().piece(0)->worldPosition();
        touchDown(at);
        touchUp(at);
        // Leaves 0.04 s to spare after the test has run; a shorter wait would look for the hand
        // too early.
        runSeconds(0.6f);
    }
};

struct OfferCase {
    std::string what;
    BoardRows board;
    std::vector<int> tray;
    int coins;
    bool offered;
};

// Column 4 splits each row into runs of 4 and 3 cells, too short for the wide five, while upright
// it fits any free column. The single cells still fit on both boards, so the round goes on whether
// or not the hand shows.
TEST_F(RotationOffer,
       TheHandShowsWhenATurnWouldFreeTheOneStuckPieceAndTheBalancePaysTheRotatePrice) {
    const OfferCase cases[] = {
        {"a turn frees the wide five",
         NO_ROW_OF_FIVE,
         {SINGLE, WIDE_FIVE, SINGLE},
         RotateMode::PRICE,
         true},
        {"the same a coin short of the price",
         NO_ROW_OF_FIVE,
         {SINGLE, WIDE_FIVE, SINGLE},
         RotateMode::PRICE - 1,
         false},
        {"no turn frees the square, though the balance pays",
         CHEQUERED,
         {SINGLE, SQUARE, SINGLE},
         RotateMode::PRICE,
         false},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.what);
        setBoard(c.board);
        setTray(c.tray);
        setCoins(c.coins);
        tapAndWaitForTheTest();
        EXPECT_EQ(hand() != nullptr, c.offered);
        EXPECT_EQ(scene->round().state(), STATE_PLAYING) << "the round goes on either way";
        EXPECT_EQ(trayShapes(), c.tray);
        EXPECT_TRUE(scene->tray().piece(1)->getGray());
        EXPECT_FALSE(scene->rotateMode().active());
        // A hand left over from this case would be found by the next one, which may expect none.
        scene->removeRotateHand();
    }
}

// onPanel asks for the position check as well; the samples without it are taken before the hand
// has reached the panel.
struct HandFrame {
    float seconds;
    int opacity;
    float scale;
    float rotation;
    bool onPanel;
};

TEST_F(RotationOffer, TheHandSlidesFromTheTrayToThePanelAndKeepsTappingIt) {
    scene->autoUseRotate();
    eng::Node* shown = hand();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parent(), scene);
    EXPECT_EQ(shown->localZOrder(), 15000);
    EXPECT_EQ(shown->anchorPoint(), eng::Vec2(0.1f, 0.9f));
    EXPECT_EQ(shown->worldPosition(), scene->tray().markerPosition(0));
    ASSERT_NE(scene->rotatePanel().panel(), nullptr);
    const eng::Vec2 panel = scene->rotatePanel().panel()->worldPosition();

    // The loop starts on the panel at 0.8 s and lasts 4.1 s: two presses of 0.8 s, a 0.5 s fade
    // and 2 s of rest. The samples fall where the hand holds still.
    const HandFrame frames[] = {
        {0, 0, 0.6f, 0, false},      {0.6f, 255, 0.6f, 0, false}, {1.2f, 255, 0.5f, 6, true},
        {1.5f, 255, 0.55f, 3, true}, {2.0f, 255, 0.5f, 6, true},  {2.6f, 153, 0.6f, 0, true},
        {3.5f, 0, 0.6f, 0, true},    {5.3f, 255, 0.5f, 6, true},  {7.5f, 0, 0.6f, 0, true},
    };
    int frame = 0;
    for (const HandFrame& f : frames) {
        SCOPED_TRACE(testing::Message() << f.seconds << " s");
        // Counts frames from the start at 60 a second and runs only the difference, so rounding
        // does not add up over the samples.
        const int target = int(f.seconds * 60 + 0.5f);
        runFrames(target - frame);
        frame = target;
        ASSERT_EQ(hand(), shown);
        // At 2.6 s the fade that began at 2.4 s is 0.2 s into its 0.5 s, which leaves 60 percent
        // of 255, or 153. The sample at 5.3 s is the one at 1.2 s a whole loop later.
        EXPECT_NEAR(shown->opacity(), f.opacity, 3);
        EXPECT_NEAR(shown->scale(), f.scale, 0.01f);
        EXPECT_NEAR(shown->rotation(), f.rotation, 0.2f);
        if (f.onPanel) {
            EXPECT_EQ(shown->worldPosition(), panel);
        }
    }
}

struct RemovalCase {
    std::string what;
    std::function<void()> event;
};

TEST_F(RotationOffer, TheHandGoesWithADropTheEndOfTheRoundAndANewRound) {
    const RemovalCase cases[] = {
        {"a drop", [this] { drag(0, 7, 0); }},
        {"the end of the round", [this] { scene->gameOver(); }},
        {"a new round", [this] { scene->restart(); }},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.what);
        setBoard(NO_ROW_OF_FIVE);
        setTray({SINGLE, WIDE_FIVE, SINGLE});
        // The case that ends the round leaves another state behind, and the next one needs a round
        // in play.
        parts().round().setState(STATE_PLAYING);
        tapAndWaitForTheTest();
        ASSERT_NE(hand(), nullptr);
        c.event();
        EXPECT_EQ(hand(), nullptr);
        // The drop's line check would clear the next board's full column.
        scene->unschedule(timer_keys::RESULTS);
        runSeconds(1);
    }
}

}  // namespace
