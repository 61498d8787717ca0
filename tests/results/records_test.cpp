/*
 * Brings a game screen to the end of a round and checks what follows: the climbing score label,
 * the celebration on reaching the best, the popup that opens, and what its buttons start. Scores
 * and bests are mostly written straight into the scoring part instead of being earned on the
 * board; then gameOver() is called and a fixed number of frames is run until the results open.
 * Sounds and host calls pile up until they are taken, so a take whose result is dropped limits the
 * next check to what happens after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/game_scene.h"
#include "board/label_text.h"
#include "engine/core/log.h"
#include "tests/results/results_fixture.h"

namespace {

using testing_support::runFrames;
using testing_support::runSeconds;

// Frames from gameOver() to the one that opens the results, exact to the frame: the popup test
// finds nothing open after 119 and a popup after one more.
constexpr int RESULTS_FRAMES = 120;
// The new round's tray sliding in.
constexpr const char* DEAL = "res/sound/SCRAPE_Hollow_Fade_In_Out_mono.mp3";

class Records : public testing_support::ResultsTest {
  protected:
    // A round that ends with `points` against a stored best of `best`, up to the moment its
    // results open. The score is set as the gains would have left it, the best raised with it.
    void endRound(int best, int points) {
        eng::KeyValueStore::shared().setInt("highScore", best);
        scene->restart();
        parts().scoring().setScore(points);
        parts().scoring().setHighScore(std::max(best, points));
        scene->gameOver();
        runFrames(RESULTS_FRAMES);
        // Drops what the round's end and the opening popup recorded, so that a test's next take
        // holds only what its own presses caused.
        sounds.takePlayed();
        takeHostCalls();
    }

    std::string shown(eng::Node* popup, const char* label) {
        return labelText(GameScene::findNode(popup, label));
    }
    // The result popup's node can exist while hidden, so its visibility has to be asked too. The
    // new-record popup differs: its node is null whenever it is not open.
    bool resultShown() const {
        return scene->resultPopup().node() && scene->resultPopup().node()->isVisible();
    }
};

// The step depends on the gap left. From 100 to 130 the gaps of 30 and 19 are each cut by 11,
// giving 111 and 122; from the gap of 8 on the label goes up by 1. The last text appears twice
// because one more tick's time passes with the label already at the score.
TEST_F(Records, RunningLabelClimbsFromTheShownScoreAndStops) {
    const struct {
        const char* what;
        int shown, score;
        std::vector<std::string> ticks;
    } cases[] = {
        {"100 to 130",
         100,
         130,
         {"111", "122", "123", "124", "125", "126", "127", "128", "129", "130", "130"}},
        {"a gain of 1 shows at the first tick", 5, 6, {"6", "6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The scoring's last score and the label's text are both set to the start value, so they
        // agree before the count begins.
        parts().scoring().setLastScore(c.shown);
        parts().scoring().setScore(c.score);
        setLabelText(scene->scoreTicker().scoreLabel(), std::to_string(c.shown));
        scene->gunFen();
        runFrames(2);
        EXPECT_EQ(labelText(scene->scoreTicker().scoreLabel()), std::to_string(c.shown))
            << "a tick every 0.05 s";
        runFrames(1);
        std::vector<std::string> seen = {labelText(scene->scoreTicker().scoreLabel())};
        while (seen.size() < c.ticks.size()) {
            // Three frames of a sixtieth of a second make one tick of 0.05 s, so each pass reads
            // the label once per tick.
            runFrames(3);
            seen.push_back(labelText(scene->scoreTicker().scoreLabel()));
        }
        EXPECT_EQ(seen, c.ticks);
        // A stopped ticker no longer follows the score.
        parts().scoring().setScore(scene->scoring().score() + 40);
        // Half a second is ten tick periods, enough for a ticker still running to move the label
        // towards the raised score.
        runSeconds(0.5f);
        EXPECT_EQ(labelText(scene->scoreTicker().scoreLabel()), c.ticks.back());
    }
}

TEST_F(Records, ReachingTheBestCelebratesOverTheBoardCentreUntilItsAnimationEnds) {
    parts().scoring().setHighScore(100);
    parts().scoring().setScore(90);
    // 90 + 10 only equals the best of 100, so drawing level is enough to celebrate.
    scene->addScore(10);
    EXPECT_EQ(sounds.takePlayed(), std::vector<std::string>{"res/sound/highscore.mp3"});
    eng::Node* celebration = scene->getChildByName("new_record");
    ASSERT_NE(celebration, nullptr);
    EXPECT_EQ(celebration->localZOrder(), 16000);
    const eng::Vec2 at = celebration->worldPosition();
    const eng::Vec2 centre = scene->layout().boardCenter()->worldPosition();
    EXPECT_FLOAT_EQ(at.x, centre.x);
    EXPECT_FLOAT_EQ(at.y, centre.y);
    // Its animation runs 110 frames of the layout's 60 a second.
    runSeconds(1.7f);
    EXPECT_EQ(scene->getChildByName("new_record"), celebration);
    // 110 frames at 60 a second last about 1.83 s: the node must still be there at 1.7 s and gone
    // by 2.0 s.
    runSeconds(0.3f);
    EXPECT_EQ(scene->getChildByName("new_record"), nullptr);
}

// A score equal to the best counts as a record, even 0 against 0. Only a record is submitted to
// the leaderboard, ahead of the ad; the ad is shown either way.
TEST_F(Records, TheRoundsEndOpensTheResultOrTheNewRecord) {
    const struct {
        const char* what;
        int best, score;
        bool record;
        std::vector<std::string> host;
    } cases[] = {
        {"exactly on the best", 100, 100, true, {"submitScoreToLeaderBoard 100", "showGameOverAd"}},
        {"past the best", 50, 80, true, {"submitScoreToLeaderBoard 80", "showGameOverAd"}},
        {"a first round of no points",
         0,
         0,
         true,
         {"submitScoreToLeaderBoard 0", "showGameOverAd"}},
        {"below the best", 100, 30, false, {"showGameOverAd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::KeyValueStore::shared().setInt("highScore", c.best);
        scene->restart();
        parts().scoring().setScore(c.score);
        parts().scoring().setHighScore(std::max(c.best, c.score));
        takeHostCalls();
        scene->gameOver();
        runFrames(RESULTS_FRAMES - 1);
        EXPECT_FALSE(resultShown());
        EXPECT_EQ(scene->newRecordPopup().node(), nullptr);
        // Only the sounds are emptied here. The sound check therefore covers the opening frame
        // alone, while the host calls checked below go back to gameOver().
        sounds.takePlayed();
        runFrames(1);
        EXPECT_EQ(takeHostCalls(), c.host);
        EXPECT_EQ(sounds.takePlayed(), (std::vector<std::string>{"res/sound/sfx_1_minute.mp3",
                                                                 "res/sound/layer_in.mp3"}));
        EXPECT_EQ(resultShown(), !c.record);

        eng::Node* popup = c.record ? scene->newRecordPopup().node() : scene->resultPopup().node();
        ASSERT_NE(popup, nullptr);
        // The label that counts up differs: the new-record popup counts in its best label, the
        // result popup in its score label, with the best standing still beside it.
        const char* counted = c.record ? "lb_best" : "lb_score";
        if (c.record) {
            EXPECT_EQ(popup->parent(), scene);
            EXPECT_EQ(popup->localZOrder(), 16000);
        } else {
            EXPECT_EQ(shown(popup, "lb_best"), std::to_string(c.best));
        }
        // The count-up from 0 reaches the score in 0.5 s and stays there.
        runFrames(1);
        // One frame is a thirtieth of the half second, so 100 shows about 3, well under the bound
        // of 10. A label that started at the full score would fail here, except in the case of 0
        // points.
        EXPECT_LE(std::stoi(shown(popup, counted)), c.score / 10);
        runSeconds(0.5f);
        EXPECT_EQ(shown(popup, counted), std::to_string(c.score));
        runSeconds(0.5f);
        EXPECT_EQ(shown(popup, counted), std::to_string(c.score));
        // The fallback of -1 keeps a missing entry from passing as a stored best of 0.
        EXPECT_EQ(eng::KeyValueStore::shared().getInt("highScore", -1), std::max(c.best, c.score));

        // Closes the popup and gives it time to go, since the next case expects none open just
        // before its own results.
        press(popup, "btn_try_again");
        runSeconds(0.5f);
    }
}

TEST_F(Records, PlayAgainStartsOneFreshRoundThatLeavesTheSavedOneAlone) {
    const struct {
        const char* what;
        int best, score;
        bool record;
        std::vector<std::string> pressSounds;
    } cases[] = {
        {"result popup",
         100,
         30,
         false,
         {"res/sound/btn_pause.mp3", DEAL, "res/sound/layer_out.mp3"}},
        {"new-record popup", 30, 100, true, {"res/sound/layer_out.mp3", DEAL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two rounds in turn, so that the second shows the first has let go of its presses.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            endRound(c.best, c.score);
            // A saved round that a start with the restore allowed would bring back.
            setBoard({"00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
                      "00000000", "12300321"});
            ASSERT_TRUE(scene->saveGameData());
            // With a save written and the restore allowed, an empty board after the press shows
            // that play again itself withdraws the permission.
            parts().round().setLoadSavedGame(true);
            runSeconds(0.5f);
            eng::Node* popup =
                c.record ? scene->newRecordPopup().node() : scene->resultPopup().node();
            ASSERT_NE(popup, nullptr);

            press(popup, "btn_try_again");
            EXPECT_EQ(sounds.takePlayed(), c.pressSounds);
            EXPECT_EQ(scene->round().state(), STATE_PLAYING);
            EXPECT_EQ(scene->scoring().score(), 0);
            EXPECT_EQ(board(), testing_support::EMPTY_BOARD) << "the saved round stays unread";
            EXPECT_FALSE(scene->round().loadSavedGame());
            for (int shape : trayShapes()) {
                EXPECT_GE(shape, 0) << "a fresh tray";
            }

            // The new round has begun when the finger comes down again on the fading popup.
            parts().scoring().setScore(7);
            // The 7 is a marker, as another new round would set the score back to 0. The press has
            // to follow without a longer wait, while the popup's node still exists.
            press(popup, "btn_try_again");
            EXPECT_EQ(scene->scoring().score(), 7) << "one round for a double press";
            EXPECT_TRUE(sounds.takePlayed().empty());

            runSeconds(0.3f);
            // Once faded, the new-record popup is taken out of the scene, while the result popup
            // need only be hidden.
            if (c.record) {
                EXPECT_EQ(scene->newRecordPopup().node(), nullptr);
                EXPECT_EQ(scene->getChildByName("popup_result_new_record"), nullptr);
            } else {
                EXPECT_FALSE(resultShown());
            }
        }
    }
}

TEST_F(Records, ShareAndRateGoToTheHost) {
    const struct {
        const char* button;
        const char* log;
        std::vector<std::string> host;
    } cases[] = {
        {"btn_share", "btn_share", {"share 100"}},
        {"btn__collect", "btn_rate", {"rate"}},
    };
    // The best of 100 and the score of 30 differ on purpose: the expected "share 100" shows that
    // the best is what gets shared.
    endRound(100, 30);
    runSeconds(0.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A new capture for each button, so that a line logged by the first press cannot satisfy
        // the check of the second.
        eng::LogCapture log;
        press(scene->resultPopup().node(), c.button);
        EXPECT_EQ(takeHostCalls(), c.host);
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_TRUE(resultShown()) << "the popup stays";
    }
}

}  // namespace
