/*
 * Checks the scoring rules twice, through the running screen and as bare arithmetic. In the screen
 * tests score() lays out a board and a cell count and runs the scoring step, and the tests then
 * read the score, the combo, the popups, the sounds and the stored values. The combo carries over
 * from one placement to the next, so the order of steps matters wherever a test does not set it
 * first. The ScoringRules tests at the end call a Scoring object directly, which tells a wrong
 * rule from a wrong display.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/game_scene.h"
#include "board/label_text.h"
#include "board/scoring.h"
#include "engine/layout/timeline.h"
#include "engine/scene/sprite.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::BoardRows;

// Rows 0 to `lines` - 1 full, the rest empty.
BoardRows fullRows(int lines) {
    // `lines` must lie between 0 and 8, as the rows are indexed without a check.
    BoardRows rows(8, std::string(8, '0'));
    for (int r = 0; r < lines; ++r) {
        rows[std::size_t(r)] = "22222222";
    }
    return rows;
}

// Columns 0 to `lines` - 1 full.
BoardRows fullColumns(int lines) {
    // A full column needs the same place in all eight strings, so fullColumns(1) is "30000000"
    // eight times.
    BoardRows rows(8, std::string(8, '0'));
    for (std::string& row : rows) {
        for (int c = 0; c < lines; ++c) {
            row[std::size_t(c)] = '3';
        }
    }
    return rows;
}

// Inside this namespace the fixture shares its name with the class under test, so the class has to
// be written as ::Scoring here.
class Scoring : public testing_support::GameTest {
  protected:
    // The scoring step of a placement of `cells` cells onto `rows`.
    void score(const BoardRows& rows, int cells) {
        // The board and the cell count must both be in place before checkAndAddCoin(), which finds
        // the full lines itself and adds the cells to their points.
        setBoard(rows);
        parts().scoring().setDropScore(cells);
        scene->checkAndAddCoin();
    }

    std::string text(eng::Node* root, const std::string& name) {
        return labelText(GameScene::findNode(root, name));
    }

    // Gives null when the node is missing or is no sprite. The tests compare the frame by pointer
    // with the one frame() finds in the shared cache.
    eng::SpriteFrame* praiseShown() {
        auto* sprite = dynamic_cast<eng::Sprite*>(
            GameScene::findNode(scene->scorePopups().praise(), "pan_soc_txt"));
        return sprite ? sprite->spriteFrame() : nullptr;
    }

    static eng::SpriteFrame* frame(const std::string& name) {
        return eng::SpriteFrameCache::shared().find(name);
    }
};

// The expected state after one placement. The score is the running total, while scorePopup is the
// text the gain popup shows, which may date from an earlier step.
struct Step {
    BoardRows board;
    int cells;
    int score;
    int combo;
    int soundIndex;
    std::string scorePopup;
};

// A 4-cell piece completes two rows, a 3-cell piece then one column, and a 2-cell piece nothing.
TEST_F(Scoring, WorkedExample) {
    // First 4 + 2 × 10 = 24. The next clear in a row counts 15 a line, so 3 + 15 = 18 and the
    // total is 42. The last step completes no line: it adds its 2 cells, ends the combo and leaves
    // the popup at "+18".
    const Step steps[] = {
        {fullRows(2), 4, 24, 1, 2, "+24"},
        {fullColumns(1), 3, 42, 2, 2, "+18"},
        {testing_support::EMPTY_BOARD, 2, 44, 0, 0, "+18"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.score);
        score(step.board, step.cells);
        EXPECT_EQ(scene->scoring().score(), step.score);
        EXPECT_EQ(scene->scoring().comboCount(), step.combo);
        EXPECT_EQ(scene->scoring().comboSoundIndex(), step.soundIndex);
        EXPECT_EQ(text(scene->scorePopups().gain(), "lb_sco"), step.scorePopup);
    }
    // Still the praise for the two rows of the first step; the column raised the combo to 2, which
    // shows the combo popup instead.
    EXPECT_EQ(praiseShown(), frame("pan_soc_txt_good.png"));
    EXPECT_EQ(text(scene->scorePopups().combo(), "lb_combo"), "2");
}

TEST_F(Scoring, FirstSingleLineShowsOnlyTheScorePopup) {
    score(fullRows(1), 1);
    // 1 for the cell and 10 for the line.
    EXPECT_EQ(scene->scoring().score(), 11);
    EXPECT_TRUE(scene->scorePopups().gain()->isVisible());
    EXPECT_EQ(text(scene->scorePopups().gain(), "lb_sco"), "+11");
    EXPECT_FALSE(scene->scorePopups().praise()->isVisible());
    EXPECT_EQ(scene->scoring().comboSoundIndex(), 1);
    EXPECT_FALSE(scene->scorePopups().comboTimeline()->isPlaying());
    EXPECT_TRUE(scene->scorePopups().gainTimeline()->isPlaying());
}

TEST_F(Scoring, StreakFactorStopsAtTheSixthClearingPlacement) {
    // Each gain is 1 for the cell plus the line's points, which start at 10 and grow by 5 with
    // every clear in a row: 1 + 10 = 11, 1 + 15 = 16, up to 1 + 35 = 36 at the sixth.
    const int expectedGains[] = {11, 16, 21, 26, 31, 36, 36, 36};
    for (int gain : expectedGains) {
        const int before = scene->scoring().score();
        score(fullRows(1), 1);
        EXPECT_EQ(scene->scoring().score() - before, gain);
        EXPECT_LE(scene->scoring().comboCount(), 6);
    }
    EXPECT_EQ(scene->scoring().comboCount(), 6);
    EXPECT_EQ(scene->scoring().comboSoundIndex(), 6);
    EXPECT_EQ(text(scene->scorePopups().combo(), "lb_combo"), "6");
}

struct PraiseCase {
    int lines;
    std::string text;
    std::string shadow;
};

TEST_F(Scoring, PraiseByLinesCompletedAtOnce) {
    // From six lines on the praise stays the same, so 6, 9 and 16 share one pair of pictures.
    const PraiseCase cases[] = {
        {2, "pan_soc_txt_good.png", "pan_soc_txt_good_s.png"},
        {3, "pan_soc_txt_great.png", "pan_soc_txt_great_s.png"},
        {4, "pan_soc_txt_excellent.png", "pan_soc_txt_excellent_s.png"},
        {5, "pan_soc_txt_unbelievable.png", "pan_soc_txt_unbelievable_s.png"},
        {6, "pan_soc_txt_amazing.png", "pan_soc_txt_amazing_s.png"},
        {9, "pan_soc_txt_amazing.png", "pan_soc_txt_amazing_s.png"},
        {16, "pan_soc_txt_amazing.png", "pan_soc_txt_amazing_s.png"},
    };
    for (const PraiseCase& c : cases) {
        SCOPED_TRACE(c.lines);
        // Hidden again for each case, so that being visible later is the work of this case.
        scene->scorePopups().praise()->setVisible(false);
        // addScoreByCount() is called without the step that raises the combo, so the 1 stands for
        // the first clear of a streak, the only one that earns praise.
        parts().scoring().setComboCount(1);
        parts().scoring().setDropScore(5);
        scene->addScoreByCount(c.lines);
        EXPECT_TRUE(scene->scorePopups().praise()->isVisible());
        EXPECT_EQ(praiseShown(), frame(c.text));
        auto* shadow = dynamic_cast<eng::Sprite*>(
            GameScene::findNode(scene->scorePopups().praise(), "pan_sco_s"));
        EXPECT_EQ(shadow->spriteFrame(), frame(c.shadow));
        EXPECT_EQ(scene->scoring().comboSoundIndex(), std::min(c.lines, 6));
        EXPECT_TRUE(scene->scorePopups().praiseTimeline()->isPlaying());
    }
}

struct ComboCase {
    int comboBefore;
    int lines;
    int combo;
    int soundIndex;
    bool praise;
};

TEST_F(Scoring, ComboPopupAndSoundIndex) {
    // A clear raises the combo by one up to 6, so 4 becomes 5 and both 6 and 9 end at 6. Praise
    // needs a combo of 1 and at least two lines: {0, 3} gets it, while {0, 1} and {1, 4} do not.
    const ComboCase cases[] = {
        {0, 1, 1, 1, false}, {0, 3, 1, 3, true},  {1, 1, 2, 2, false}, {1, 4, 2, 2, false},
        {4, 2, 5, 5, false}, {5, 1, 6, 6, false}, {6, 1, 6, 6, false}, {9, 3, 6, 6, false},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.comboBefore) + " then " + std::to_string(c.lines));
        scene->scorePopups().praise()->setVisible(false);
        // The label keeps its last text when no combo popup is shown, so it is emptied to reveal
        // whether this case wrote to it.
        setLabelText(GameScene::findNode(scene->scorePopups().combo(), "lb_combo"), "");
        parts().scoring().setComboCount(c.comboBefore);
        score(fullRows(c.lines), 2);
        EXPECT_EQ(scene->scoring().comboCount(), c.combo);
        EXPECT_EQ(scene->scoring().comboSoundIndex(), c.soundIndex);
        EXPECT_EQ(scene->scorePopups().praise()->isVisible(), c.praise);
        EXPECT_EQ(text(scene->scorePopups().combo(), "lb_combo"),
                  c.combo >= 2 ? std::to_string(c.combo) : "");
    }
}

TEST_F(Scoring, ScoreStopsAtTheCap) {
    // The score starts at 99999990, so 24 more would make 100000014 and is cut to the cap.
    parts().scoring().setScore(::Scoring::SCORE_CAP - 9);
    scene->addScore(24);
    EXPECT_EQ(scene->scoring().score(), 99999999);
    EXPECT_EQ(scene->scoring().lastScore(), 99999990);
    // Even from the cap the plain sum, 2099999999, still fits a 32-bit int.
    scene->addScore(2000000000);
    EXPECT_EQ(scene->scoring().score(), 99999999);
}

TEST_F(Scoring, ReachingTheBestCelebratesOnce) {
    parts().scoring().setHighScore(100);
    parts().scoring().setScore(90);
    scene->addScore(5);
    // takePlayed() also empties the list, so each check covers only the sounds since the one
    // before.
    EXPECT_TRUE(sounds.takePlayed().empty());
    scene->addScore(5);
    // 90 + 5 + 5 equals the best of 100 exactly, and that already counts.
    EXPECT_EQ(sounds.takePlayed(), std::vector<std::string>{"res/sound/highscore.mp3"});
    EXPECT_EQ(labelText(scene->scoreTicker().bestLabel()), "100");
    scene->addScore(7);
    scene->addScore(30);
    EXPECT_TRUE(sounds.takePlayed().empty()) << "once per round";
    // 100 + 7 + 30: the best follows the score silently after the celebration.
    EXPECT_EQ(scene->scoring().highScore(), 137);
    EXPECT_EQ(labelText(scene->scoreTicker().bestLabel()), "137");
}

TEST_F(Scoring, NoCelebrationWithoutABestToBeat) {
    // A best of 0 means that there is none yet, so the first gain raises it without a sound.
    ASSERT_EQ(scene->scoring().highScore(), 0);
    scene->addScore(40);
    EXPECT_TRUE(sounds.takePlayed().empty());
    EXPECT_EQ(scene->scoring().highScore(), 40);
    EXPECT_EQ(labelText(scene->scoreTicker().bestLabel()), "40");
}

TEST_F(Scoring, ProgressCounterStopsOncePast2199) {
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    parts().scoring().setTotalScore(2190);
    scene->addScore(24);
    // The limit is compared with the counter before the gain, so 2190 + 24 may end past it at
    // 2214; the next gain then adds nothing.
    EXPECT_EQ(store.getInt("totalScore", -1), 2214);
    scene->addScore(10);
    EXPECT_EQ(scene->scoring().totalScore(), 2214);
    EXPECT_EQ(store.getInt("totalScore", -1), 2214);

    parts().scoring().setTotalScore(2199);
    scene->addScore(1);
    EXPECT_EQ(store.getInt("totalScore", -1), 2200) << "2199 still grows";
}

TEST_F(Scoring, BestAndProgressComeFromTheStoreAtRoundStart) {
    eng::KeyValueStore::shared().setInt("highScore", 321);
    eng::KeyValueStore::shared().setInt("totalScore", 1500);
    // Values left in memory from play; the restart has to reset these two and take the best and
    // the progress counter from the store.
    parts().scoring().setScore(50);
    parts().scoring().setComboCount(4);
    scene->restart();
    EXPECT_EQ(scene->scoring().highScore(), 321);
    EXPECT_EQ(scene->scoring().totalScore(), 1500);
    EXPECT_EQ(scene->scoring().score(), 0);
    EXPECT_EQ(scene->scoring().comboCount(), 0);
    EXPECT_EQ(labelText(scene->scoreTicker().bestLabel()), "321");
}

TEST_F(Scoring, ScoreLabelFollowsABurstOfGainsOnce) {
    scene->addScore(5);
    testing_support::runSeconds(0.05f);
    scene->addScore(7);
    // The ticker starts 0.1 s after the last gain and ticks first 0.05 s later, climbing from 5,
    // the score before that gain. Started by the first gain as well, it would tick 3 frames
    // sooner.
    testing_support::runFrames(8);
    EXPECT_EQ(labelText(scene->scoreTicker().scoreLabel()), "0")
        << "the first gain's start was replaced";
    // With the 8 frames before, about 0.18 s have passed since the last gain, enough for the first
    // tick from 5 to 6.
    testing_support::runFrames(3);
    EXPECT_EQ(labelText(scene->scoreTicker().scoreLabel()), "6");
    testing_support::runSeconds(0.5f);
    // The climb ends at the full score, 5 + 7.
    EXPECT_EQ(labelText(scene->scoreTicker().scoreLabel()), "12");
}

}  // namespace

namespace {

// The arithmetic alone, without a screen.

TEST(ScoringRules, LinePointsGrowWithTheComboUpToItsCap) {
    struct Case {
        int comboBefore;
        int lines;
        int points;
        int comboAfter;
    };
    // The points are the drop's cells plus, for each line, 5 + 5 × combo. With combo 2 and two
    // lines that is 5 + 2 × 15 = 35. A combo of 9 is first cut to 6, which gives 35 a line.
    // linePoints() does not raise the combo itself, hence the unchanged 1 and 2.
    const Case cases[] = {
        {1, 1, 5 + 10, 1},
        {2, 2, 5 + 2 * 15, 2},
        {6, 1, 5 + 35, 6},
        {9, 1, 5 + 35, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comboBefore);
        ::Scoring scoring;
        scoring.setScore(12);
        scoring.setDropScore(5);
        scoring.setComboCount(c.comboBefore);
        EXPECT_EQ(scoring.linePoints(c.lines), c.points);
        EXPECT_EQ(scoring.comboCount(), c.comboAfter);
        EXPECT_EQ(scoring.lastScore(), 12) << "the label starts from the score before the gain";
    }
}

TEST(ScoringRules, TheSoundFollowsTheComboOnceItRunsElseTheLines) {
    struct Case {
        int combo;
        int lines;
        int sound;
    };
    // With a combo of 1 the line count picks the sound, up to 6, so 8 lines give 6. From a combo
    // of 2 on the lines no longer matter: {2, 5} gives 2.
    const Case cases[] = {
        {1, 1, 1}, {1, 2, 2}, {1, 6, 6}, {1, 8, 6}, {2, 1, 2}, {2, 5, 2}, {6, 1, 6},
    };
    for (const Case& c : cases) {
        ::Scoring scoring;
        scoring.setComboCount(c.combo);
        EXPECT_EQ(scoring.lineSoundIndex(c.lines), c.sound) << c.combo << " / " << c.lines;
    }
}

TEST(ScoringRules, AGainStopsAtTheCapAndRaisesTheBest) {
    ::Scoring scoring;
    // Sets the best to 100, which is the mark the three gains below approach, meet and pass.
    scoring.startRound(100);
    EXPECT_FALSE(scoring.add(60).reachesBest);
    EXPECT_EQ(scoring.highScore(), 100);
    EXPECT_TRUE(scoring.add(40).reachesBest) << "reaching the best exactly counts";
    EXPECT_EQ(scoring.highScore(), 100);
    EXPECT_FALSE(scoring.add(5).reachesBest) << "only the gain that passes from below";
    EXPECT_EQ(scoring.highScore(), 105);

    // Here add() alone has to hold the cap, without the scene's addScore() around it.
    scoring.setScore(::Scoring::SCORE_CAP - 9);
    scoring.add(24);
    EXPECT_EQ(scoring.score(), ::Scoring::SCORE_CAP);
    // The last score is the one before the gain, so it stays 9 below the cap.
    EXPECT_EQ(scoring.lastScore(), ::Scoring::SCORE_CAP - 9);
}

TEST(ScoringRules, TheProgressCounterStopsOncePastItsLimit) {
    ::Scoring scoring;
    scoring.setTotalScore(::Scoring::TOTAL_SCORE_LIMIT);
    EXPECT_TRUE(scoring.add(3).totalGrew) << "at the limit it still grows";
    EXPECT_EQ(scoring.totalScore(), ::Scoring::TOTAL_SCORE_LIMIT + 3);
    // The counter is now 3 past its limit. It is not cut back to the limit; it just stops growing.
    EXPECT_FALSE(scoring.add(3).totalGrew);
    EXPECT_EQ(scoring.totalScore(), ::Scoring::TOTAL_SCORE_LIMIT + 3);
}

TEST(ScoringRules, ARoundEndingOnTheBestIsARecord) {
    struct Case {
        int score;
        int best;
        int countBefore;
        bool record;
        int countAfter;
    };
    // A score equal to the best is a record, even 0 on 0. In the last row the count is already the
    // largest int and has to stay there instead of overflowing.
    const Case cases[] = {
        {90, 100, 3, false, 3},
        {100, 100, 3, true, 4},
        {0, 0, 0, true, 1},
        {7, 0, INT32_MAX, true, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        ::Scoring scoring;
        scoring.setScore(c.score);
        scoring.setHighScore(c.best);
        scoring.setHighScoreCount(c.countBefore);
        // Must run before the two checks below, because the call itself raises the best and the
        // count.
        EXPECT_EQ(scoring.recordAtEnd(), c.record);
        EXPECT_EQ(scoring.highScore(), std::max(c.score, c.best));
        EXPECT_EQ(scoring.highScoreCount(), c.countAfter);
    }
}

TEST(ScoringRules, ANewRoundKeepsOnlyTheBestAndTheCounters) {
    ::Scoring scoring;
    scoring.setScore(50);
    scoring.setLastScore(40);
    scoring.setComboCount(3);
    scoring.setTotalScore(70);
    scoring.setHighScoreCount(2);
    // The best comes from the argument, while the progress counter and the record count are left
    // alone.
    scoring.startRound(80);
    EXPECT_EQ(scoring.score(), 0);
    EXPECT_EQ(scoring.lastScore(), 0);
    EXPECT_EQ(scoring.comboCount(), 0);
    EXPECT_EQ(scoring.highScore(), 80);
    EXPECT_EQ(scoring.totalScore(), 70);
    EXPECT_EQ(scoring.highScoreCount(), 2);
}

}  // namespace
