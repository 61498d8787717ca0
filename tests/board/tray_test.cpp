/*
 * Checks the piece tray at two levels: on the running game scene, where pieces are dealt, slide
 * in, turn grey and get an idle hint, and on a bare tray object with its colour pool, slots and
 * markers. The scene tests fill the whole tray with flushPreBlocks or one slot with flushPreblock,
 * then let simulated time pass and read the outcome through scene->tray(). Values read before time
 * is run are the start of an animation, so the order of calls and waits is part of each such
 * check.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/tray.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"
#include "shell/game_scene.h"
#include "tests/board/game_fixture.h"
#include "tests/pieces/piece_fixture.h"

namespace {

using testing_support::BoardRows;
using testing_support::EMPTY_BOARD;
using testing_support::runFrames;
using testing_support::runSeconds;

// The fixture shares its name with the class under test, so inside this namespace the class has to
// be written ::Tray.
class Tray : public testing_support::GameTest {};

TEST_F(Tray, ADealNeverHoldsTwoSquaresNorThreeOfAShape) {
    int oneSquare = 0;
    // The deals are random, so the rule is tried many times: 3000 deals give 500 to each of the
    // six scores 0, 400, 800, 1200, 1600 and 2000.
    for (int deal = 0; deal < 3000; ++deal) {
        // Every score bracket, since each has its own weights.
        parts().scoring().setScore((deal % 6) * 400);
        scene->flushPreBlocks(false, false);
        const std::vector<int> shapes = trayShapes();
        const int squares = int(std::count(shapes.begin(), shapes.end(), 34));
        ASSERT_LE(squares, 1) << "deal " << deal;
        ASSERT_FALSE(shapes[0] == shapes[1] && shapes[1] == shapes[2]) << "deal " << deal;
        // The assertion above caps squares at 1, so this sum is the number of deals that held a
        // square.
        oneSquare += squares;
        // Detached pieces stay alive until a frame ends, and this loop runs no other frames;
        // without the pause the replaced pieces of all 3000 deals would pile up.
        if (deal % 50 == 0) {
            // Let the removed pieces go.
            runFrames(1);
        }
    }
    // Keeps the upper limit from passing for the wrong reason: a dealer that left shape 34 out
    // altogether would meet it too.
    EXPECT_GT(oneSquare, 0) << "a single square is allowed";
}

TEST_F(Tray, ADealSlidesInAndSetsUpEachSlot) {
    scene->flushPreBlocks(false, false);
    EXPECT_EQ(sounds.takePlayed(),
              std::vector<std::string>{"res/sound/SCRAPE_Hollow_Fade_In_Out_mono.mp3"});
    for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
        SCOPED_TRACE(slot);
        Block* piece = scene->tray().piece(slot);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->name(), "preBlock" + std::to_string(slot));
        EXPECT_EQ(piece->trayIndex, slot);
        EXPECT_EQ(piece->parent(), scene->layout().gameRoot());
        EXPECT_EQ(piece->globalZOrder(), 1.0f);
        EXPECT_EQ(piece->scale(), 0.4f);
        // No time has run since the deal, so the piece still stands at the start of its slide,
        // 1000 units right of its resting place.
        EXPECT_EQ(piece->position(), piece->trayPosition + eng::Vec2(1000, 0));
        for (int r = 0; r < Block::MATRIX_SIZE; ++r) {
            for (int c = 0; c < Block::MATRIX_SIZE; ++c) {
                if (const UBlock* cell = piece->getCell(r, c)) {
                    EXPECT_EQ(cell->getState(), BLOCK_STATE_TRAY);
                }
            }
        }

        // The preview and the outline are laid out from the slot's marker, not from trayPosition,
        // which can carry a sideways shift for some shapes.
        for (Block* companion : {scene->tray().preview(slot), scene->tray().outline(slot)}) {
            ASSERT_NE(companion, nullptr);
            EXPECT_EQ(companion->getShapeId(), piece->getShapeId());
            EXPECT_FALSE(companion->isVisible());
            EXPECT_EQ(companion->opacity(), 120);
            EXPECT_EQ(companion->scale(), 0.95f);
            EXPECT_EQ(companion->position(),
                      scene->tray().markerPosition(slot) + eng::Vec2(0, 100));
        }
    }
    // The two waits bracket the slide: at 0.3 s the first piece is still on its way, at 0.61 s all
    // of them must rest exactly on trayPosition.
    runSeconds(0.3f);
    EXPECT_GT(scene->tray().piece(0)->position().x, scene->tray().piece(0)->trayPosition.x);
    runSeconds(0.31f);
    for (const Block* piece : scene->tray().pieces()) {
        EXPECT_EQ(piece->position(), piece->trayPosition);
    }
}

// A shape id, the column count it must have, and the expected offset in x from the slot's marker.
struct ShiftCase {
    int shape;
    int columns;
    float shift;
};

TEST_F(Tray, PiecesOfTwoOrFourColumnsSitTwentyTwoUnitsRight) {
    const ShiftCase cases[] = {
        {0, 1, 0}, {2, 2, 22}, {4, 3, 0}, {34, 3, 0}, {27, 4, 22}, {28, 5, 0},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.shape);
        scene->flushPreblock(2, c.shape, 3);
        const Block* piece = scene->tray().piece(2);
        // Stops here if a shape id no longer has the width the table assumes, since the expected
        // shift would then mean nothing.
        ASSERT_EQ(piece->getColumnCount(), c.columns);
        // Shape 27 has four columns and rests at the marker plus (22, 0); shape 4 has three and
        // rests on the marker itself.
        const eng::Vec2 expected = scene->tray().markerPosition(2) + eng::Vec2(c.shift, 0);
        EXPECT_EQ(piece->trayPosition, expected);
        EXPECT_EQ(piece->position(), expected) << "a single slot is shown at once";
        EXPECT_EQ(piece->getBlockColor(), 3);
        EXPECT_EQ(scene->tray().preview(2)->position(),
                  scene->tray().markerPosition(2) + eng::Vec2(0, 100))
            << "the companions are not shifted";
    }
}

TEST_F(Tray, AColourBelowOneIsDrawnFromThePool) {
    std::map<int, int> drawn;
    for (int i = 0; i < 700; ++i) {
        // The requested colour alternates between 0 and -1, so both values below one take part in
        // the same count.
        scene->flushPreblock(0, 0, i % 2 == 0 ? 0 : -1);
        ++drawn[scene->tray().piece(0)->getBlockColor()];
    }
    // The pool 2, 4, 4, 5, 5, 6, 6: colour 2 half as often as each other.
    EXPECT_EQ(drawn.size(), 4u);
    // 700 draws over seven pool entries make about 100 per entry, so 100 for colour 2 and 200 for
    // a colour listed twice. For independent draws the standard deviations are about 9 and 12,
    // which puts the margins near four of them. The size is read before these lines because
    // operator[] adds a missing key.
    EXPECT_NEAR(drawn[2], 100, 35);
    EXPECT_NEAR(drawn[4], 200, 50);
    EXPECT_NEAR(drawn[6], 200, 50);
}

TEST_F(Tray, ADealOnABoardWhereNothingFitsTurnsEveryPieceGrey) {
    // All 64 cells are filled, so no shape has room, whatever the deal brings.
    setBoard(BoardRows(8, std::string(8, '2')));
    scene->flushPreBlocks(false, false);
    // The change falls between 0.25 s and 0.27 s after the deal, while the pieces are still
    // sliding in.
    runSeconds(0.25f);
    for (const Block* piece : scene->tray().pieces()) {
        EXPECT_FALSE(piece->getGray());
    }
    runSeconds(0.02f);
    for (const Block* piece : scene->tray().pieces()) {
        EXPECT_TRUE(piece->getGray());
    }
}

// A board, the shape for each slot and the round's state, with the hint they must lead to. The row
// and column are read only when slot is not negative.
struct HintCase {
    std::string what;
    BoardRows board;
    std::vector<int> tray;
    GameState state;
    // The slot whose outline blinks, and where; -1: no hint.
    int slot;
    int row;
    int column;
};

// Row 0 of the first board has a single gap, at column 7. Shape 34 is three columns wide and
// cannot fill it, so the hint falls to shape 0 in slot 1. With two such rows, shape 1 closes both
// gaps from (1, 7) and beats shape 0, which closes one.
TEST_F(Tray, TheIdleHintOutlinesThePlacementCompletingTheMostLines) {
    const HintCase cases[] = {
        {"one line, one way",
         {"11111110", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
          "00000000"},
         {34, 0, 34},
         STATE_PLAYING,
         1,
         0,
         7},
        {"a tie goes to the lower slot",
         {"11111110", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
          "00000000"},
         {34, 0, 0},
         STATE_PLAYING,
         1,
         0,
         7},
        {"two lines beat one",
         {"11111110", "11111110", "00000000", "00000000", "00000000", "00000000", "00000000",
          "00000000"},
         {0, 1, 0},
         STATE_PLAYING,
         1,
         1,
         7},
        {"everything fits but nothing completes a line",
         EMPTY_BOARD,
         {34, 0, 28},
         STATE_PLAYING,
         -1,
         0,
         0},
        {"not during the tutorial",
         {"11111110", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
          "00000000"},
         {0, 0, 0},
         STATE_TUTORIAL_1,
         -1,
         0,
         0},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.what);
        setBoard(c.board);
        for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
            scene->flushPreblock(slot, c.tray[std::size_t(slot)], 4);
        }
        parts().round().setState(c.state);
        // The cases share one scene, so the shown flag and the idle clock are reset; otherwise the
        // previous case's hint and waiting time would carry over.
        parts().idleHint().setShown(false);
        parts().idleHint().setIdleTime(0);
        // Stops 0.1 s short of the delay, where no outline may show yet; the next wait ends 0.05 s
        // past it.
        runSeconds(IdleHint::DELAY - 0.1f);
        for (const Block* outline : scene->tray().outlines()) {
            EXPECT_FALSE(outline->isVisible());
        }
        runSeconds(0.15f);
        for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
            // Checks every slot, so an extra outline fails as well as a missing one; with slot -1
            // all must stay hidden.
            EXPECT_EQ(scene->tray().outline(slot)->isVisible(), slot == c.slot) << "slot " << slot;
        }
        EXPECT_EQ(scene->idleHint().shown(), c.slot >= 0);
        if (c.slot >= 0) {
            EXPECT_EQ(scene->tray().outline(c.slot)->position(), centre(c.row, c.column));
        }
    }
}

TEST_F(Tray, TheHintComesOncePerPauseAndGoesWhenAPieceIsTouched) {
    setBoard({"11111110", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
              "00000000"});
    for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
        scene->flushPreblock(slot, 0, 4);
    }
    // Starts the idle count afresh, so the wait below is measured from here.
    parts().idleHint().setIdleTime(0);
    runSeconds(IdleHint::DELAY + 0.05f);
    // All three slots hold shape 0 and tie, so the lowest slot gets the hint. The pointer stays
    // usable below because no slot is refilled.
    Block* outline = scene->tray().outline(0);
    ASSERT_TRUE(outline->isVisible());
    // Hidden for good while the piece is held.
    touchDown(scene->tray().piece(2)->worldPosition());
    EXPECT_FALSE(outline->isVisible());
    // Longer than a full delay, so a held piece must stop the hint from coming back and not merely
    // hide it once. The piece touched is in slot 2, not the hinted one.
    runSeconds(IdleHint::DELAY + 1);
    EXPECT_FALSE(outline->isVisible());
    // Released: the next quiet spell shows it again.
    touchUp(scene->tray().piece(2)->worldPosition());
    // The piece was let go where it was picked up, so the board still has its gap and slot 0 earns
    // the same hint.
    runSeconds(IdleHint::DELAY + 0.05f);
    EXPECT_TRUE(outline->isVisible());
}

}  // namespace

namespace {

// The tray's own state, without a screen.
class TrayPart : public testing_support::EngineTest {};

TEST_F(TrayPart, DrawsEveryColourOfItsPoolAndOnlyThose) {
    ::Tray tray;
    tray.resetColorPool();
    std::set<int> drawn;
    // With one entry in seven, colour 2 would be missed by 200 independent draws with a chance of
    // about 4 in 10^14.
    for (int i = 0; i < 200; ++i) {
        drawn.insert(tray.drawColor());
    }
    EXPECT_EQ(drawn, (std::set<int>{2, 4, 5, 6}));
}

TEST_F(TrayPart, AnEmptyPoolDrawsColourOneWithALogLine) {
    // resetColorPool is not called here, so the pool is still empty.
    const ::Tray tray;
    eng::LogCapture log;
    EXPECT_EQ(tray.drawColor(), 1);
    EXPECT_TRUE(log.contains("colour pool is empty"));
}

TEST_F(TrayPart, ADetachedPieceLeavesItsSlotAndTheTreeButLivesToTheFramesEnd) {
    ::Tray tray;
    eng::Node* holder = eng::Node::create();
    // The test holds its own reference to the holder until the release at the end.
    holder->retain();
    Block* piece = BlockFactory::getInstance().getNewBlock(0, 4);
    holder->addChild(piece);
    tray.setPiece(1, piece);
    tray.detachSlot(1);
    EXPECT_EQ(tray.piece(1), nullptr);
    EXPECT_TRUE(holder->children().empty());
    // No frame has ended since the detach, so the piece can still be read.
    EXPECT_EQ(piece->getShapeId(), 0) << "still alive for a caller that holds it";
    EXPECT_TRUE(tray.isEmpty());
    // A null pointer must be accepted too; getting past the call is the whole check.
    Block* none = nullptr;
    ::Tray::detach(none);
    holder->release();
}

TEST_F(TrayPart, TakesEachSlotMarkerInWorldSpaceAndKeepsTheOldPlaceOfAMissingOne) {
    ::Tray tray;
    tray.setMarkerPosition(1, eng::Vec2(7, 7));
    eng::Node* root = eng::Node::create();
    root->retain();
    // The offsets add up along the parents: 100 + 10 + 1 and 50 + 20 + 2 give (111, 72) for the
    // nested marker, and 100 + 300 and 50 + 0 give (400, 50) for the one directly under the root.
    root->setPosition(eng::Vec2(100, 50));
    eng::Node* group = eng::Node::create();
    group->setPosition(eng::Vec2(10, 20));
    root->addChild(group);
    eng::Node* first = eng::Node::create();
    first->setName("preBlock0");
    first->setPosition(eng::Vec2(1, 2));
    group->addChild(first);
    eng::Node* last = eng::Node::create();
    last->setName("preBlock2");
    last->setPosition(eng::Vec2(300, 0));
    root->addChild(last);

    eng::LogCapture log;
    tray.findMarkers(root);
    EXPECT_EQ(tray.markerPosition(0), eng::Vec2(111, 72));
    // No node is named preBlock1, so the position set at the start must survive the search.
    EXPECT_EQ(tray.markerPosition(1), eng::Vec2(7, 7));
    EXPECT_EQ(tray.markerPosition(2), eng::Vec2(400, 50));
    EXPECT_TRUE(log.contains("the tray marker \"preBlock1\" is missing"));
    EXPECT_FALSE(log.contains("preBlock0"));
    root->release();
}

}  // namespace
