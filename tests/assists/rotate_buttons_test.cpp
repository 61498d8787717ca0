/*
 * Presses the two rotate buttons by node name and checks what a press does to the mode, the rings,
 * the panel's animation, the sounds and the coins. The key-value store sets the starting point: a
 * player with coins, one without, or one still in the tutorial. takePlayed() hands over the sounds
 * heard since its last call, so each expected list covers one press and the calls must stay in
 * step with the presses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/assists/assist_fixture.h"

namespace {

using testing_support::runFrames;

class RotateButtons : public testing_support::AssistTest {};

const std::vector<std::string> BUTTONS = {"btn_rotation", "btn_plus"};

TEST_F(RotateButtons, EitherButtonTurnsTheModeOnAndTheOtherTurnsItOffForFree) {
    for (const std::string& first : BUTTONS) {
        // Four pairs are run, so a button is also followed by itself. Each pair has to leave the
        // mode off, as the next pair's first press counts on it.
        for (const std::string& second : BUTTONS) {
            SCOPED_TRACE(first + " then " + second);
            eng::LogCapture log;
            press(first);
            EXPECT_TRUE(scene->rotateMode().active());
            EXPECT_TRUE(ringsShown());
            for (const eng::Timeline* ring : scene->rotatePanel().markerTimelines()) {
                ASSERT_NE(ring, nullptr);
                EXPECT_TRUE(ring->isPlaying());
            }
            EXPECT_TRUE(panelPlays("to_on"));
            EXPECT_EQ(sounds.takePlayed(), (std::vector<std::string>{
                                               "res/sound/btn_pause.mp3",
                                               "res/sound/rotate_in.mp3",
                                           }));
            press(second);
            EXPECT_FALSE(scene->rotateMode().active());
            EXPECT_FALSE(ringsShown());
            EXPECT_TRUE(panelPlays("to_off"));
            EXPECT_EQ(sounds.takePlayed(), (std::vector<std::string>{
                                               "res/sound/btn_pause.mp3",
                                               "res/sound/rotate_out.mp3",
                                           }));
            // No piece was turned between the presses, so the starting balance of 3 is still
            // whole.
            EXPECT_EQ(scene->coins().balance(), 3);
            EXPECT_TRUE(log.contains(first));
            EXPECT_TRUE(log.contains(second));
        }
    }
}

// A stored 0, or a negative balance no play can reach (read as 0).
class RotateButtonsWithoutCoins : public testing_support::AssistTest,
                                  public ::testing::WithParamInterface<int> {
  protected:
    void prepareStore(eng::KeyValueStore& store) override {
        AssistTest::prepareStore(store);
        store.setInt("coin", GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(Stored, RotateButtonsWithoutCoins, ::testing::Values(0, -5));

TEST_P(RotateButtonsWithoutCoins, StartTheRoundWithNoneAndTheButtonsOnlyRefuse) {
    ASSERT_NE(scene->rotatePanel().timeline(), nullptr);
    EXPECT_EQ(scene->coins().balance(), 0);
    EXPECT_EQ(coinLabel(), "0");
    for (const std::string& button : BUTTONS) {
        SCOPED_TRACE(button);
        eng::LogCapture log;
        press(button);
        EXPECT_FALSE(scene->rotateMode().active());
        EXPECT_FALSE(ringsShown());
        EXPECT_TRUE(panelPlays("no_ad"));
        EXPECT_TRUE(log.contains("金币不足"));
        EXPECT_EQ(sounds.takePlayed(), std::vector<std::string>{"res/sound/btn_pause.mp3"});
        EXPECT_EQ(scene->coins().balance(), 0);
        // With -5 stored the balance reads 0 while the store keeps -5, so writing the clamped
        // value back would show here. The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(eng::KeyValueStore::shared().getInt("coin", -1), GetParam())
            << "a refusal rewrote the balance";
        scene->rotatePanel().timeline()->showFrame(0);
    }
}

class RotateButtonsInTheTutorial : public testing_support::AssistTest {
  protected:
    // A new player, still in the tutorial, who has passed the name check.
    void prepareStore(eng::KeyValueStore& store) override {
        // AssistTest::prepareStore is not called, since it would put the player past the tutorial;
        // its other two steps are repeated here.
        store.setBool("nameIsVirifyed", true);
        SoundManager::resetInstance();
    }
};

TEST_F(RotateButtonsInTheTutorial, DoNothingButClick) {
    for (int balance : {0, 3}) {
        SCOPED_TRACE(balance);
        // With 0 coins a press outside the tutorial logs a refusal. Here it must not, so the
        // tutorial has to be tested before the balance.
        parts().coins().setBalance(balance);
        for (const std::string& button : BUTTONS) {
            eng::LogCapture log;
            press(button);
            EXPECT_EQ(scene->round().state(), STATE_TUTORIAL_1);
            EXPECT_FALSE(scene->rotateMode().active());
            EXPECT_FALSE(log.contains("金币不足"));
            EXPECT_TRUE(panelPlays(""));
            EXPECT_EQ(sounds.takePlayed(), std::vector<std::string>{"res/sound/btn_pause.mp3"});
        }
    }
}

TEST_F(RotateButtons, APressWhileTheHandShowsRemovesItBeforeToggling) {
    scene->autoUseRotate();
    ASSERT_NE(hand(), nullptr);
    press("btn_rotation");
    EXPECT_EQ(hand(), nullptr);
    EXPECT_TRUE(scene->rotateMode().active());

    // The hand can be shown while the mode is on too, so this press covers the way out.
    scene->autoUseRotate();
    ASSERT_NE(hand(), nullptr);
    press("btn_plus");
    EXPECT_EQ(hand(), nullptr);
    EXPECT_FALSE(scene->rotateMode().active());
    runFrames(1);
    EXPECT_EQ(hand(), nullptr);
}

}  // namespace
