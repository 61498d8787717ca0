// The board played from the keyboard, through the input feed as the platforms deliver keys: the
// keys' touches must show and do exactly what a finger's show and do at the same cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/input/input_feed.h"
#include "engine/input/touch_dispatcher.h"
#include "pieces/shape_table.h"
#include "shell/focus_mark.h"
#include "shell/key_touch.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::BoardRows;
using testing_support::EMPTY_BOARD;
using testing_support::runFrames;
using testing_support::runSeconds;

constexpr int SINGLE = 0;
constexpr int SQUARE = 34;
// A shape its quarter turn changes.
constexpr int TALL_TWO = 1;

class KeyboardPlayTest : public testing_support::GameTest {
  protected:
    // Runs before the screen is made: the buttons' pictures give them the size a tap must hit.
    void prepareStore(eng::KeyValueStore& store) override {
        GameTest::prepareStore(store);
        ASSERT_TRUE(eng::SpriteFrameCache::shared().addSpriteSheet("res/csb/main.plist"));
        ASSERT_TRUE(eng::SpriteFrameCache::shared().addSpriteSheet("res/csb/popup.plist"));
    }

    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        runSeconds(0.7f);
        sounds.takePlayed();
    }

    void keys(const std::vector<eng::Key>& pressed) {
        for (eng::Key key : pressed) {
            eng::InputFeed::shared().keyPressed(key);
        }
    }

    // What the board shows of a held piece: where its landing preview stands (or "hidden") and
    // the colours of the board's cells.
    struct Shown {
        std::string preview;
        BoardRows colours;
        bool operator==(const Shown&) const = default;
    };
    Shown shown(int slot) const {
        const Block* preview = scene->tray().preview(slot);
        std::string where = "hidden";
        if (preview && preview->isVisible()) {
            const MapPos cell = scene->convertToMapPosition(preview->worldPosition());
            where = std::to_string(cell.row) + "," + std::to_string(cell.column);
        }
        return {where, shownBoard()};
    }

    static bool isMarked(const Block* piece) {
        for (const eng::Node* child : piece->children()) {
            if (dynamic_cast<const FocusMark*>(child)) {
                return true;
            }
        }
        return false;
    }
};

// A piece picked up by its number stands where the idle hint would put it, or mid-board; the
// arrows move it a cell at a time; the previews then are those of a finger holding it there.
TEST_F(KeyboardPlayTest, APieceCarriedByKeysShowsWhatAFingerShowsThere) {
    struct Case {
        const char* name;
        BoardRows board;
        int slot, shape;
        std::vector<eng::Key> keys;
        int row, column;
    };
    const BoardRows rowSevenOpen = {"00000000", "00000000", "00000000", "00000000",
                                    "00000000", "00000000", "00000000", "11111110"};
    const BoardRows rowZeroOpen = {"01111111", "00000000", "00000000", "00000000",
                                   "00000000", "00000000", "00000000", "00000000"};
    const std::vector<Case> cases = {
        {"over the one cell that completes a line", rowSevenOpen, 0, SINGLE, {eng::KEY_1}, 7, 7},
        {"mid-board where nothing completes a line, then a cell right and down",
         EMPTY_BOARD,
         1,
         SQUARE,
         {eng::KEY_2, eng::KEY_RIGHT, eng::KEY_DOWN},
         5,
         4},
        {"onto a taken cell: no previews",
         rowZeroOpen,
         2,
         SINGLE,
         {eng::KEY_3, eng::KEY_RIGHT},
         0,
         1},
        {"the arrows stop at the board's edge",
         EMPTY_BOARD,
         0,
         SINGLE,
         {eng::KEY_1, eng::KEY_LEFT, eng::KEY_LEFT, eng::KEY_LEFT, eng::KEY_LEFT, eng::KEY_LEFT},
         4,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(c.board);
        for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
            scene->clearTraySlot(slot);
        }
        putInTray(c.slot, c.shape, 3);
        keys(c.keys);
        Block* piece = scene->tray().piece(c.slot);
        ASSERT_EQ(scene->heldPiece().piece(), piece);
        EXPECT_TRUE(piece->isLifted);
        EXPECT_TRUE(isMarked(piece));
        EXPECT_EQ(piece->worldPosition(), centre(c.row, c.column));
        const Shown byKeys = shown(c.slot);
        keys({eng::KEY_ESCAPE});
        runSeconds(0.2f);
        EXPECT_EQ(scene->heldPiece().piece(), nullptr);
        EXPECT_FALSE(isMarked(piece));
        EXPECT_EQ(board(), c.board) << "Escape puts nothing down";

        const eng::Vec2 finger = drag(c.slot, c.row, c.column, false);
        EXPECT_EQ(shown(c.slot), byKeys);
        touchCancel(finger);
        runSeconds(0.2f);
    }
}

TEST_F(KeyboardPlayTest, EnterDropsWhereAFingerWouldAndSendsHomeWhereNot) {
    setBoard({"01111111", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
              "00000000"});
    Block* blocked = putInTray(0, SINGLE, 2);
    putInTray(1, SINGLE, 4);
    scene->clearTraySlot(2);

    keys({eng::KEY_1, eng::KEY_RIGHT, eng::KEY_ENTER});
    runSeconds(0.2f);
    EXPECT_EQ(scene->tray().piece(0), blocked);
    EXPECT_EQ(blocked->worldPosition(), blocked->trayPosition);
    EXPECT_EQ(sounds.takePlayed(),
              (std::vector<std::string>{"res/sound/block_pickup.mp3",
                                        "res/sound/Block_Misplacing_Sound.mp3"}));

    // Tab goes on from the slot last carried.
    keys({eng::KEY_TAB, eng::KEY_SPACE});
    runSeconds(0.7f);
    EXPECT_EQ(scene->tray().piece(1), nullptr);
    EXPECT_EQ(board()[0], "00000000") << "row 0 completed by slot 1's single, and cleared";
    EXPECT_EQ(scene->scoring().score(), 1 + 10);
}

// In rotate mode a number turns its piece as a finger's tap does; Tab still carries one.
TEST_F(KeyboardPlayTest, RTurnsRotateModeOnAndANumberThenTapsItsPiece) {
    putInTray(0, TALL_TWO, 2);
    putInTray(1, TALL_TWO, 2);
    keys({eng::KEY_R});
    runFrames(1);
    ASSERT_TRUE(scene->rotateMode().active());

    keys({eng::KEY_1});
    const eng::Vec2 at = scene->tray().piece(1)->worldPosition();
    touchDown(at);
    touchUp(at);
    runSeconds(0.2f);
    EXPECT_EQ(scene->tray().piece(0)->getShapeId(), shapes::rotateTable[TALL_TWO]);
    EXPECT_EQ(scene->tray().piece(0)->getShapeId(), scene->tray().piece(1)->getShapeId());
    EXPECT_EQ(scene->tray().piece(0)->worldPosition(), scene->tray().piece(0)->trayPosition);

    keys({eng::KEY_TAB});
    ASSERT_NE(scene->heldPiece().piece(), nullptr);
    EXPECT_TRUE(scene->heldPiece().piece()->isLifted);
    keys({eng::KEY_ENTER});
    runSeconds(0.7f);
    EXPECT_FALSE(scene->rotateMode().active()) << "the drop ended the mode";
}

// P opens the settings popup, whose keys then hold the board; Escape closes it.
TEST_F(KeyboardPlayTest, PPausesAndThePopupTakesTheKeysUntilEscapeClosesIt) {
    keys({eng::KEY_P});
    runFrames(1);
    ASSERT_TRUE(scene->round().inputLocked());
    keys({eng::KEY_1, eng::KEY_ENTER});
    EXPECT_EQ(scene->heldPiece().piece(), nullptr);
    keys({eng::KEY_ESCAPE});
    runSeconds(1);
    EXPECT_FALSE(scene->round().inputLocked());
    EXPECT_FALSE(scene->settingsPopup().node()->isVisible());
    keys({eng::KEY_1});
    EXPECT_NE(scene->heldPiece().piece(), nullptr) << "the board takes the keys again";
}

// A finger that touches the piece the keys carry does not take it: two touches on one piece
// would leave the keys' touch held after the finger's drop.
TEST_F(KeyboardPlayTest, AFingerCannotTakeThePieceTheKeysCarry) {
    setBoard(EMPTY_BOARD);
    Block* piece = putInTray(0, SINGLE, 2);
    keys({eng::KEY_1});
    const eng::Vec2 carried = piece->worldPosition();
    touchDown(carried);
    touchMove(carried + eng::Vec2(float(scene->board().cellSize()), 0));
    touchUp(carried + eng::Vec2(float(scene->board().cellSize()), 0));
    EXPECT_EQ(piece->worldPosition(), carried) << "the finger moved the keys' piece";
    keys({eng::KEY_ENTER});
    EXPECT_EQ(eng::TouchDispatcher::shared().heldTouchCount(), 0u);
    runSeconds(0.7f);
    EXPECT_EQ(scene->tray().piece(0), nullptr) << "the keys dropped it";
}

// In rotate mode a release soon after the touch began turns the piece; a key's tap refused while
// the finger holds a piece must not restart that time.
TEST_F(KeyboardPlayTest, AKeyTapWhileAFingerHoldsDoesNotMakeItsReleaseATurn) {
    putInTray(0, TALL_TWO, 2);
    putInTray(1, TALL_TWO, 2);
    keys({eng::KEY_R});
    runFrames(1);
    ASSERT_TRUE(scene->rotateMode().active());
    const eng::Vec2 at = scene->tray().piece(1)->worldPosition();
    touchDown(at);
    runSeconds(0.5f);
    ASSERT_TRUE(scene->tray().piece(1)->isLifted);
    keys({eng::KEY_1});
    touchUp(at);
    runSeconds(0.2f);
    EXPECT_EQ(scene->tray().piece(0)->getShapeId(), TALL_TWO);
    EXPECT_EQ(scene->tray().piece(1)->getShapeId(), TALL_TWO) << "the finger's long hold turned it";
}

// Ending rotate mode puts the saved shape back as a new piece under the holding touch: the keys
// carry that one on.
TEST_F(KeyboardPlayTest, TheKeysCarryOnThePieceRotateModeRebuildsUnderThem) {
    setBoard(EMPTY_BOARD);
    putInTray(0, TALL_TWO, 2);
    keys({eng::KEY_R, eng::KEY_TAB});
    runFrames(1);
    ASSERT_TRUE(scene->rotateMode().active());
    const eng::Vec2 button = worldCentre(GameScene::findNode(scene, "btn_rotation"));
    touchDown(button);
    touchUp(button);
    ASSERT_FALSE(scene->rotateMode().active());
    Block* rebuilt = scene->tray().piece(0);
    ASSERT_EQ(scene->heldPiece().piece(), rebuilt);
    EXPECT_TRUE(isMarked(rebuilt));
    const eng::Vec2 before = rebuilt->worldPosition();
    keys({eng::KEY_RIGHT});
    EXPECT_EQ(rebuilt->worldPosition(), before + eng::Vec2(float(scene->board().cellSize()), 0));
    keys({eng::KEY_ENTER});
    EXPECT_EQ(eng::TouchDispatcher::shared().heldTouchCount(), 0u);
}

// A new round takes the tray, and with it the piece the keys carry: their touch goes with it.
TEST_F(KeyboardPlayTest, ANewRoundEndsTheTouchOfThePieceTheKeysCarry) {
    keys({eng::KEY_1});
    ASSERT_NE(scene->heldPiece().piece(), nullptr);
    scene->restart();
    EXPECT_EQ(eng::TouchDispatcher::shared().heldTouchCount(), 0u);
    keys({eng::KEY_2});
    EXPECT_EQ(scene->heldPiece().piece(), scene->tray().piece(1))
        << "the keys carry from the new tray";
}

// In rotate mode a piece the keys carried goes home as it was, however soon it is sent: only a
// number key's tap turns it.
TEST_F(KeyboardPlayTest, APieceTheKeysSendHomeAtOnceInRotateModeStaysUnturned) {
    putInTray(0, TALL_TWO, 2);
    keys({eng::KEY_R});
    runFrames(1);
    ASSERT_TRUE(scene->rotateMode().active());
    keys({eng::KEY_TAB, eng::KEY_ESCAPE});
    runSeconds(0.2f);
    EXPECT_EQ(scene->tray().piece(0)->getShapeId(), TALL_TWO);
}

}  // namespace
