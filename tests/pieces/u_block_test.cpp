/*
 * Checks a single cell: the face and shadow of each state, recolouring, and the exit in which a
 * cleared cell leaves the board, flies up, falls and is removed. eliminate waits for a delay and
 * then starts the exit with random draws, while eliminateAnimation takes the draws as an argument,
 * so the tests can fix speed, depth and variant and compare exact numbers. Tests that depend on
 * time put the cell into a running scene and advance it frame by frame.
 */
#include "pieces/u_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/scene/scene.h"
#include "tests/pieces/piece_fixture.h"

namespace {

// Looks in the same shared cache the sheets were loaded into, so the comparisons below check for
// the identical frame object.
eng::SpriteFrame* frame(const std::string& name) {
    return eng::SpriteFrameCache::shared().find(name);
}

class Cell : public testing_support::EngineTest {
  protected:
    // The cell has no parent yet; a test that needs time to pass must add it to a scene.
    static UBlock* makeCell(int colorNumber) {
        UBlock* cell = UBlock::create();
        cell->initWithColor(colorNumber);
        return cell;
    }
};

// shadowY is measured from the shadow's holder node, which sits at the centre of the cell.
struct StateCase {
    BLOCK_STATE state;
    std::string face;
    bool shadowShown;
    float shadowY;
    int shadowOpacity;
};

// From a fresh cell of colour 3, whose shadow rests at y = -11 with opacity 204.
TEST_F(Cell, EachStateShowsItsFaceAndShadow) {
    // Lifting drops the shadow by 25 and halves its opacity from 204 to 102. The frame state only
    // hides the shadow and leaves its resting values alone.
    const StateCase cases[] = {
        {BLOCK_STATE_NORMAL, "cube_3.png", true, -11, 204},
        {BLOCK_STATE_TRAY, "cube_3_p.png", true, -11, 204},
        {BLOCK_STATE_LIFTED, "cube_3.png", true, -36, 102},
        {BLOCK_STATE_PLACED, "cube_3.png", true, -11, 255},
        {BLOCK_STATE_FRAME, "cube_fra.png", false, -11, 204},
        {BLOCK_STATE_TIP, "cube_tip.png", true, -11, 204},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.face + " state " + std::to_string(c.state));
        // A new cell for each case, so the shadow values of one state cannot carry over into the
        // next.
        UBlock* cell = makeCell(3);
        cell->setState(c.state);
        EXPECT_EQ(cell->getState(), c.state);
        EXPECT_EQ(cell->spriteFrame(), frame(c.face));
        EXPECT_EQ(cell->getShadow()->isVisible(), c.shadowShown);
        EXPECT_EQ(cell->getShadow()->position().y, c.shadowY);
        EXPECT_EQ(cell->getShadow()->opacity(), c.shadowOpacity);
    }
}

TEST_F(Cell, ShadowSitsBehindTheCellsCentre) {
    UBlock* cell = makeCell(1);
    eng::Sprite* shadow = cell->getShadow();
    EXPECT_EQ(shadow->spriteFrame(), frame("cube_s_x2.0.png"));
    EXPECT_EQ(shadow->scale(), 2.0f);
    EXPECT_EQ(shadow->anchorPoint(), eng::Vec2(0.5f, 0.5f));
    // The shadow hangs on a holder node, and it is the holder's order of -1 that puts it behind
    // the face.
    EXPECT_EQ(shadow->parent()->localZOrder(), -1);
    EXPECT_EQ(shadow->parent()->position(), eng::Vec2(54, 54)) << "the centre of a 108 face";
}

TEST_F(Cell, FrameStateHidesTheShadowAndTipShowsItAgain) {
    UBlock* cell = makeCell(2);
    cell->setState(BLOCK_STATE_FRAME);
    EXPECT_FALSE(cell->getShadow()->isVisible());
    cell->setState(BLOCK_STATE_TIP);
    EXPECT_TRUE(cell->getShadow()->isVisible());
}

TEST_F(Cell, SameColourChangesNothingAndANewOneResetsTheState) {
    UBlock* cell = makeCell(4);
    cell->setState(BLOCK_STATE_PLACED);
    // Setting the colour the cell already has must not reset its state.
    cell->setBlockColor(4);
    EXPECT_EQ(cell->getState(), BLOCK_STATE_PLACED);
    EXPECT_EQ(cell->spriteFrame(), frame("cube_4.png"));

    // The tray state has a face of its own, so the plain cube_6.png below shows that the state
    // really went back to normal. Code that recolours a cell has to set the state again
    // afterwards.
    cell->setState(BLOCK_STATE_TRAY);
    cell->setBlockColor(6);
    EXPECT_EQ(cell->getState(), BLOCK_STATE_NORMAL);
    EXPECT_EQ(cell->spriteFrame(), frame("cube_6.png"));
    EXPECT_EQ(cell->getColor(), 6);
}

TEST_F(Cell, OriginColourReturnsAfterAPreviewRecolour) {
    UBlock* cell = makeCell(5);
    cell->setState(BLOCK_STATE_PLACED);
    // Recolouring leaves the origin colour at 5, which is what setOriginColor goes back to.
    cell->setBlockColor(2);
    // Needed again because the recolour reset the state. It also shows that going back to the
    // origin colour resets the state once more.
    cell->setState(BLOCK_STATE_PLACED);
    cell->setOriginColor();
    EXPECT_EQ(cell->getColor(), 5);
    EXPECT_EQ(cell->getOriginColor(), 5);
    EXPECT_EQ(cell->getState(), BLOCK_STATE_NORMAL);
    EXPECT_EQ(cell->spriteFrame(), frame("cube_5.png"));
}

TEST_F(Cell, SettlingShadowFadesInAndSlidesUnderTheCell) {
    eng::Scene* scene = eng::Scene::create();
    UBlock* cell = makeCell(1);
    scene->addChild(cell);
    eng::Director::shared().runWithScene(scene);
    testing_support::runFrames(1);
    cell->setState(BLOCK_STATE_PLACED);
    // The placed state has already put the shadow at its final values; moveShadow first sets it
    // back to the lifted look, 102 at y = -36, and then animates to 255 at y = -11.
    cell->moveShadow();
    EXPECT_EQ(cell->getShadow()->opacity(), 102);
    EXPECT_EQ(cell->getShadow()->position(), eng::Vec2(0, -36));
    testing_support::runSeconds(0.5f);
    EXPECT_EQ(cell->getShadow()->opacity(), 255);
    EXPECT_EQ(cell->getShadow()->position(), eng::Vec2(0, -11));
}

// A cell lying on a board node inside a running scene, ready to be cleared.
class CellExit : public Cell {
  protected:
    void SetUp() override {
        // Must come first: it resets the director and loads the sheets that makeCell needs.
        Cell::SetUp();
        scene = eng::Scene::create();
        board = eng::Node::create();
        scene->addChild(board);
        cell = makeCell(3);
        // A known place and drawing order, which the exit tests compare against or change.
        cell->setPosition(eng::Vec2(300, 500));
        cell->setLocalZOrder(4);
        board->addChild(cell);
        eng::Director::shared().runWithScene(scene);
        testing_support::runFrames(1);
    }

    eng::Scene* scene = nullptr;
    eng::Node* board = nullptr;
    UBlock* cell = nullptr;
};

struct SpeedCase {
    float speedFactor;
    int extraRise;
    int side;
    float velocityX;
    float velocityY;
};

TEST_F(CellExit, SpeedsFollowTheDraws) {
    // The cases fit velocityX = 50 + 100 * speedFactor, negative when side is below zero, and
    // velocityY = 1000 + extraRise. A speedFactor of 0.99 gives 149. Only the sign of side counts,
    // and zero goes to the right.
    const SpeedCase cases[] = {
        {0, 400, 0, 50, 1400},     {0, 0, -1, -50, 1000},    {0.5f, 200, 100, 100, 1200},
        {0, 400, -100, -50, 1400}, {0.99f, 0, 1, 149, 1000},
    };
    for (const SpeedCase& c : cases) {
        UBlock* fresh = makeCell(2);
        board->addChild(fresh);
        ExitDraws draws;
        draws.speedFactor = c.speedFactor;
        draws.extraRise = c.extraRise;
        draws.side = c.side;
        fresh->eliminateAnimation(draws);
        EXPECT_FLOAT_EQ(fresh->getVelocityX(), c.velocityX) << "u " << c.speedFactor;
        EXPECT_FLOAT_EQ(fresh->getVelocityY(), c.velocityY) << "extra " << c.extraRise;
        EXPECT_FLOAT_EQ(fresh->getGravity(), -5000);
    }
}

TEST_F(CellExit, FastestRiseLastsTwentyEightHundredthsOfASecond) {
    ExitDraws draws;
    draws.extraRise = 400;
    cell->eliminateAnimation(draws);
    const eng::Vec2 start = cell->position();
    testing_support::runFrames(1);
    // Each frame first applies gravity, then moves with the new speed.
    EXPECT_NEAR(cell->position().y - start.y, (1400 - 5000.0f / 60) / 60, 1e-3f);
    // Nothing slows the sideways motion, so one frame moves the cell by exactly 50 / 60.
    EXPECT_NEAR(cell->position().x - start.x, 50.0f / 60, 1e-4f);
    float lastY = cell->position().y;
    // Stays negative if no drop is seen within 40 frames, which fails the check at the end.
    float peakTime = -1;
    for (int frame = 2; frame <= 40 && peakTime < 0; ++frame) {
        testing_support::runFrames(1);
        if (cell->position().y < lastY) {
            // The first drop shows up one frame after the peak. The speed after n frames is 1400 -
            // 83.3 * n, which turns negative at frame 17, so the peak is frame 16, about 0.267 s.
            peakTime = float(frame - 1) / 60;
        }
        lastY = cell->position().y;
    }
    // 1400 / 5000 = 0.28 s, to within a frame of the manual clock.
    EXPECT_NEAR(peakTime, 0.28f, 1.0f / 60);
}

struct LookCase {
    float depth;
    int grey;
    int shadowOpacity;
    int drawingOrder;
};

TEST_F(CellExit, DepthSetsTintShadowOrderAndGrowth) {
    // The greys fit 255 * (0.9 + 0.1 * depth) cut to a whole number, so 0.5 gives 242.25 and 242.
    // The shadows fit 255 * (0.3 + 0.3 * depth), so 0.5 gives 114.75 and 114.
    const LookCase cases[] = {
        {0, 229, 76, 14990},
        {0.5f, 242, 114, 15003},
        {0.9f, 252, 145, 15014},
        // The deepest draw: still below the popups drawn in front of every flying cell.
        {0.99999f, 254, 152, 15017},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.depth);
        UBlock* fresh = makeCell(5);
        // High enough to be still falling when it has grown.
        fresh->setPosition(eng::Vec2(300, 3000));
        board->addChild(fresh);
        ExitDraws draws;
        draws.depth = c.depth;
        fresh->eliminateAnimation(draws);
        EXPECT_EQ(fresh->color(), (eng::Color3B{static_cast<unsigned char>(c.grey),
                                                static_cast<unsigned char>(c.grey),
                                                static_cast<unsigned char>(c.grey)}));
        EXPECT_EQ(fresh->getShadow()->opacity(), c.shadowOpacity);
        EXPECT_EQ(fresh->localZOrder(), c.drawingOrder);
        EXPECT_LE(fresh->localZOrder(),
                  UBlock::EXIT_DRAWING_ORDER + UBlock::EXIT_DRAWING_ORDER_RISE);
        EXPECT_FLOAT_EQ(fresh->scale(), 0.9f);
        // The scale starts at 0.9 and grows by the factor k: a depth of 0.5 gives about 1.15 and a
        // final scale of about 1.035.
        const float k = 1 + 0.29999995f * c.depth;
        EXPECT_LT(k, 1.3f);
        testing_support::runSeconds(0.55f);
        EXPECT_NEAR(fresh->scale(), 0.9f * k, 1e-4f) << "grown over 0.55 s";
    }
}

TEST_F(CellExit, LeavesTheBoardForTheSceneWithoutMoving) {
    ExitDraws draws;
    draws.variant = 1;
    cell->eliminateAnimation(draws);
    EXPECT_EQ(cell->parent(), scene);
    // The board was given no position of its own, so the cell keeps the same numbers when its
    // parent changes to the scene.
    EXPECT_EQ(cell->position(), eng::Vec2(300, 500));
    // Variant 1 goes with the pictures whose names carry a b, for the shadow here and for the spin
    // in the next test.
    EXPECT_EQ(cell->getShadow()->spriteFrame(), frame("cube_s_b.png"));
    EXPECT_EQ(cell->getShadow()->position().y, -100);
}

TEST_F(CellExit, SpinsThroughItsColoursFrames) {
    eng::Animation* spin = eng::Animation::create(
        {frame("ani_cube_3_b_01.png"), frame("ani_cube_3_b_02.png")}, 0.025f);
    // Stored before the exit starts, under the name made of the cell's colour and the variant's
    // letter.
    eng::AnimationCache::shared().add("eliminateAnimation_3_b", spin);
    ExitDraws draws;
    draws.variant = 1;
    cell->eliminateAnimation(draws);
    testing_support::runFrames(1);
    EXPECT_EQ(cell->spriteFrame(), frame("ani_cube_3_b_01.png"));
    // Each picture lasts 0.025 s. One frame is 0.017 s and still shows the first, two are 0.033 s
    // and show the second.
    testing_support::runFrames(1);
    EXPECT_EQ(cell->spriteFrame(), frame("ani_cube_3_b_02.png"));
    // The cache is shared, so the two-frame spin must not stay behind for later tests.
    eng::AnimationCache::shared().removeAll();
}

TEST_F(CellExit, FallsOffTheBottomAndIsRemoved) {
    // Holds the cell alive after it leaves the scene, so it can still be read below; the release
    // at the end pairs with it.
    cell->retain();
    cell->eliminate(0);
    testing_support::runFrames(1);
    EXPECT_EQ(cell->parent(), scene);
    // Even at the fastest rise used here, 1400 against a gravity of 5000, a cell starting at y =
    // 500 passes y = 0 after about 0.81 s.
    testing_support::runSeconds(3);
    EXPECT_EQ(cell->parent(), nullptr);
    EXPECT_LT(cell->position().y, 0);
    EXPECT_FALSE(cell->isScheduled("eliminate"));
    cell->release();
}

TEST_F(CellExit, SecondEliminateReplacesTheFirst) {
    cell->eliminate(0.1f);
    testing_support::runSeconds(0.05f);
    cell->eliminate(0.1f);
    // Five frames, 0.083 s since the second call but 0.133 s since the first. Two more frames make
    // 0.117 s and pass the second delay.
    testing_support::runSeconds(0.09f);
    EXPECT_EQ(cell->parent(), board) << "the first delay has passed, the exit has not run";
    testing_support::runFrames(2);
    EXPECT_EQ(cell->parent(), scene);
    // The speed is drawn at random when the exit starts, so a second run would most likely change
    // it.
    const float speed = cell->getVelocityX();
    testing_support::runSeconds(0.2f);
    EXPECT_EQ(cell->getVelocityX(), speed) << "the exit ran once";
    // 50 + 100 * speedFactor, with a factor from 0 up to but not including 1, stays in this range
    // on either side.
    EXPECT_GE(std::abs(speed), 50);
    EXPECT_LT(std::abs(speed), 150);
}

}  // namespace
