/*
 * Plays the three-step tutorial on the running game scene, from the first round of a new player to
 * the normal game that follows. Each step sets a prepared board and one piece in the middle slot,
 * and shows its hand, target outline and caption after a second. The tests therefore wait first,
 * then drag slot 1 to a cell, then wait again for the line check that brings the next step. The
 * stored isTutorialFinished flag decides whether a round starts with the tutorial at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/game_scene.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/scene/sprite.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::BoardRows;
using testing_support::EMPTY_BOARD;
using testing_support::runSeconds;

// A fresh installation: nothing in the store, so the first round is the tutorial.
class Tutorial : public testing_support::GameTest {
  protected:
    // isTutorialFinished is left unset, which is what sends the first round into the tutorial.
    void prepareStore(eng::KeyValueStore& store) override { store.setBool("nameIsVirifyed", true); }
};

// The gaps are column 3 of rows 3 to 5. The vertical three dropped at (5, 3) covers them, as the
// drop cell names the piece's last row, and completes three rows.
const BoardRows STEP_1_BOARD = {
    "00000000", "00000000", "00000000", "33303333", "33303333", "33303333", "00000000", "00000000",
};
// The gaps are the four cells where rows 3 and 4 cross columns 3 and 4. Filling them completes two
// rows and two columns at once.
const BoardRows STEP_2_BOARD = {
    "00022000", "00022000", "00022000", "22200222", "22200222", "00022000", "00022000", "00022000",
};
// Five gaps form a corner: columns 3 to 5 of row 3, then column 5 of rows 4 and 5. Filling them
// completes rows 3 to 5 and columns 3 to 5. The drop cell (5, 4) is the middle of the piece's last
// row and is itself already filled.
const BoardRows STEP_3_BOARD = {
    "00066600", "00066600", "00066600", "66600066", "66666066", "66666066", "00066600", "00066600",
};

TEST_F(Tutorial, FirstRoundStartsWithStepOne) {
    EXPECT_EQ(scene->round().state(), STATE_TUTORIAL_1);
    EXPECT_EQ(board(), STEP_1_BOARD);
    // An empty slot reads as -1, so the middle slot alone holds a piece.
    EXPECT_EQ(trayShapes(), (std::vector<int>{-1, 3, -1}));
    EXPECT_EQ(scene->tray().piece(1)->getBlockColor(), 4);
    EXPECT_EQ(scene->coins().balance(), 3) << "a new player's coins";
    EXPECT_EQ(scene->scoring().highScore(), 0);

    // The step shows itself after a second; its hand and target outline come with it.
    eng::Node* hand = scene->layout().gameRoot()->getChildByTag(::Tutorial::HAND_TAG);
    eng::Node* target = scene->layout().gameRoot()->getChildByTag(::Tutorial::TARGET_TAG);
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->position(), centre(5, 3));
    EXPECT_EQ(hand->position(), scene->tray().markerPosition(1) + eng::Vec2(0, 40));
    // Everything is already in place but hidden, the board's cells included; (3, 0) stands for the
    // filled ones.
    for (const eng::Node* hidden : {hand, target, static_cast<eng::Node*>(scene->tray().piece(1)),
                                    static_cast<eng::Node*>(scene->board().cell(3, 0))}) {
        EXPECT_FALSE(hidden->isVisible());
    }
    runSeconds(1.05f);
    for (const eng::Node* shown : {hand, target, static_cast<eng::Node*>(scene->tray().piece(1)),
                                   static_cast<eng::Node*>(scene->board().cell(3, 0))}) {
        EXPECT_TRUE(shown->isVisible());
    }
    // Once the loop runs, the hand travels towards its end point above the target.
    runSeconds(0.5f);
    // The hand started exactly 40 above the marker, so any greater height shows that it has moved.
    EXPECT_GT(hand->position().y, scene->tray().markerPosition(1).y + 40);
}

// One step: the state it starts in, the cell to drop the piece on, and what must hold once its
// lines are cleared.
struct StepCase {
    GameState state;
    int row;
    int column;
    // The board right after the step's line check: the next step's, or empty at the end.
    BoardRows next;
    GameState nextState;
    // 3 + 3 lines × 10 (combo 1); 4 + 4 × 15 (combo 2); 5 + 6 × 20 (combo 3).
    int score;
};

TEST_F(Tutorial, ThreeStepsOnTheirTargetsClearEveryLineAndFinish) {
    // Scores add up over the steps: 33, then 97, then 222.
    const StepCase steps[] = {
        {STATE_TUTORIAL_1, 5, 3, STEP_2_BOARD, STATE_TUTORIAL_2, 33},
        {STATE_TUTORIAL_2, 4, 4, STEP_3_BOARD, STATE_TUTORIAL_3, 33 + 64},
        {STATE_TUTORIAL_3, 5, 4, EMPTY_BOARD, STATE_PLAYING, 33 + 64 + 125},
    };
    // Opened before the first step, so that the banner line logged along the way is caught.
    eng::LogCapture log;
    for (const StepCase& step : steps) {
        SCOPED_TRACE(step.state);
        ASSERT_EQ(scene->round().state(), step.state);
        // The step needs this second to show itself before its piece can be dragged.
        runSeconds(1.0f);
        drag(1, step.row, step.column);
        EXPECT_EQ(scene->tray().piece(1), nullptr) << "dropped on the target";
        // Also holds right after the last drop: the flag is stored with the line check, not with
        // the drop.
        EXPECT_FALSE(eng::KeyValueStore::shared().getBool("isTutorialFinished", false));
        // Long enough for the line check to run and set up what comes next.
        runSeconds(0.42f);
        EXPECT_EQ(scene->round().state(), step.nextState);
        EXPECT_EQ(board(), step.next);
        EXPECT_EQ(scene->scoring().score(), step.score);
    }
    EXPECT_TRUE(eng::KeyValueStore::shared().getBool("isTutorialFinished", false));
    EXPECT_TRUE(scene->round().isTutorialFinished());
    EXPECT_TRUE(log.contains("=== c++ showBanner"));
    for (const int shape : trayShapes()) {
        EXPECT_GE(shape, 0) << "a normal tray is dealt";
    }
    // The hand and the target must be removed from the tree, not just hidden.
    EXPECT_EQ(scene->layout().gameRoot()->getChildByTag(::Tutorial::HAND_TAG), nullptr);
    EXPECT_EQ(scene->layout().gameRoot()->getChildByTag(::Tutorial::TARGET_TAG), nullptr);
    // Gives the delayed game-over test time to run on the new tray.
    runSeconds(0.3f);
    EXPECT_EQ(scene->round().state(), STATE_PLAYING)
        << "the game-over test leaves a fresh tray alone";
}

// The world box of a node's content.
eng::Rect worldBox(const eng::Node* node) {
    // Converting two opposite corners takes in the position and scale of all parents. The result
    // is a true bounding box as long as nothing above the node is rotated or mirrored.
    const eng::Vec2 low = node->convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Vec2 high =
        node->convertToWorldSpace(eng::Vec2(node->contentSize().width, node->contentSize().height));
    return eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x =
// 100 and one starting there are apart.
bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

TEST_F(Tutorial, EachStepShowsItsCaptionBesideTheBoardAndTheTrayAndTheEndTakesItAway) {
    // Fetched once and used throughout, so the same sprite must serve all three steps and change
    // its image.
    const eng::Sprite* card = scene->tutorial().caption().card();
    ASSERT_NE(card, nullptr);
    const struct {
        GameState state;
        const char* image;
        int row;
        int column;
    } steps[] = {
        {STATE_TUTORIAL_1, "res/csb/BG9/tut_1.png", 5, 3},
        {STATE_TUTORIAL_2, "res/csb/BG9/tut_2.png", 4, 4},
        {STATE_TUTORIAL_3, "res/csb/BG9/tut_3.png", 5, 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.state);
        ASSERT_EQ(scene->round().state(), step.state);
        // For the second and third step this also shows that the previous caption was put away.
        EXPECT_FALSE(card->isVisible()) << "the card comes with the rest of the step";
        runSeconds(1.0f);
        ASSERT_TRUE(card->isVisible());
        EXPECT_EQ(card->spriteFrame(), eng::SpriteFrameCache::shared().frameForImage(step.image));
        const eng::Rect box = worldBox(card);
        EXPECT_FALSE(overlap(box, scene->getBoardBounds())) << "the card hides board cells";
        // Compares cell by cell, because a box around the whole piece would count its empty
        // corners as covered.
        for (int r = 0; r < Block::MATRIX_SIZE; ++r) {
            for (int c = 0; c < Block::MATRIX_SIZE; ++c) {
                if (const UBlock* cell = scene->tray().piece(1)->getCell(r, c)) {
                    EXPECT_FALSE(overlap(box, worldBox(cell)))
                        << "the card hides the piece's cell (" << r << ", " << c << ")";
                }
            }
        }
        drag(1, step.row, step.column);
        runSeconds(0.42f);
    }
    ASSERT_EQ(scene->round().state(), STATE_PLAYING);
    EXPECT_FALSE(card->isVisible());
    // Longer than the second a step takes to appear, so a leftover delayed show would be caught.
    runSeconds(1.5f);
    EXPECT_FALSE(card->isVisible()) << "no card comes back after the tutorial";
}

TEST_F(Tutorial, ADropBesideTheTargetGoesBackWithTheMisplacingSound) {
    runSeconds(1.0f);
    // Column 2 would fit the vertical three as well, but only the target counts.
    for (auto [row, column] : {std::pair{5, 2}, {2, 3}, {0, 0}}) {
        // (2, 3) lies in the target's own column, where rows 0 to 2 are empty: the piece has room
        // there and is still refused.
        SCOPED_TRACE(testing::Message() << row << ", " << column);
        // Drops the sounds heard so far, so the list below holds just this drag's.
        sounds.takePlayed();
        drag(1, row, column);
        // Leaves time for the piece to travel back to its resting place.
        runSeconds(0.5f);
        ASSERT_NE(scene->tray().piece(1), nullptr);
        EXPECT_EQ(scene->tray().piece(1)->position(), scene->tray().piece(1)->trayPosition);
        EXPECT_EQ(sounds.takePlayed(), (std::vector<std::string>{
                                           "res/sound/block_pickup.mp3",
                                           "res/sound/Block_Misplacing_Sound.mp3",
                                       }));
        EXPECT_EQ(shownBoard(), STEP_1_BOARD) << "nothing is left previewed";
        EXPECT_EQ(scene->round().state(), STATE_TUTORIAL_1);
    }
}

TEST_F(Tutorial, AFinishedTutorialIsNotPlayedAgain) {
    // The fixture has already begun a tutorial round, so the restart must both heed the flag and
    // clear away that round's board, hand and target.
    eng::KeyValueStore::shared().setBool("isTutorialFinished", true);
    scene->restart();
    EXPECT_EQ(scene->round().state(), STATE_PLAYING);
    EXPECT_EQ(board(), EMPTY_BOARD);
    EXPECT_EQ(scene->layout().gameRoot()->getChildByTag(::Tutorial::HAND_TAG), nullptr);
    EXPECT_EQ(scene->layout().gameRoot()->getChildByTag(::Tutorial::TARGET_TAG), nullptr);
}

}  // namespace
