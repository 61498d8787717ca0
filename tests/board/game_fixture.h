// A fresh game screen for each test, on screen in a 1080 x 1920 frame, with its own writable
// directory, a recording sound player and helpers that set and read the board as 8 strings of
// colour digits. Unless a test says otherwise the tutorial is already finished, so the screen
// starts with a dealt tray on an empty board.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/finger.h"
#include "board/save_failure_notice.h"
#include "engine/backend/headless/recording_audio_player.h"
#include "engine/files/file_utils.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/scene/director.h"
#include "engine/store/key_value_store.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"
#include "pieces/u_block.h"
#include "platform/sound_manager.h"
#include "shell/game_scene.h"
#include "tests/board/scene_parts.h"
#include "tests/engine/files/temp_directory.h"
#include "tests/pieces/piece_fixture.h"

namespace testing_support {

using BoardRows = std::vector<std::string>;

inline const BoardRows EMPTY_BOARD = {
    "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
};

class GameTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::View& view = eng::Director::shared().view();
        view.setFrameSize(eng::Size(1080, 1920));
        view.setDesignResolution(eng::Size(984, 1688), eng::RESOLUTION_POLICY_FIXED_WIDTH);
        eng::FileUtils::shared().setWritableDirectory(dataDir.path());
        eng::KeyValueStore::shared().reload();
        prepareStore(eng::KeyValueStore::shared());
        SoundManager::resetInstance();
        eng::setAudioPlayer(&sounds);
        scene = GameScene::create();
        ASSERT_NE(scene, nullptr);
        scene->retain();
        eng::Director::shared().runWithScene(scene);
        runFrames(1);
        sounds.takePlayed();
    }

    // What the store holds when the screen is made: a player past the tutorial and past the
    // name check, whose popup would take the touches.
    virtual void prepareStore(eng::KeyValueStore& store) {
        store.setBool("isTutorialFinished", true);
        store.setBool("nameIsVirifyed", true);
    }

    void TearDown() override {
        // A test may end with the finger still down.
        eng::TouchDispatcher::shared().reset();
        eng::Director::shared().reset();
        if (scene) {
            scene->release();
        }
        eng::setAudioPlayer(nullptr);
        eng::FileUtils::shared().setWritableDirectory("");
        eng::KeyValueStore::shared().reload();
    }

    // Replaces every board cell by placed cells of the given colours ('0' is empty), resting
    // where a drop leaves them.
    void setBoard(const BoardRows& rows) {
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (UBlock* old = scene->board().cell(r, c)) {
                    old->removeFromParent();
                    parts().board().setCell(r, c, nullptr);
                }
                const int colorNumber = rows[std::size_t(r)][std::size_t(c)] - '0';
                if (colorNumber <= 0) {
                    continue;
                }
                UBlock* cell = UBlock::create();
                cell->initWithColor(colorNumber);
                cell->setState(BLOCK_STATE_PLACED);
                cell->setPosition(scene->board().centre(r, c) + eng::Vec2(0, 8));
                cell->row = r;
                cell->column = c;
                parts().board().setCell(r, c, cell);
                scene->layout().gameRoot()->addChild(cell, r);
            }
        }
    }

    // The grid as 8 strings, row 0 first: each cell's own colour digit, '0' where empty.
    BoardRows board() const {
        return gridDigits([](const UBlock* cell) { return cell->getOriginColor(); });
    }
    // The colours the cells show, a line preview's included.
    BoardRows shownBoard() const {
        return gridDigits([](const UBlock* cell) { return cell->getColor(); });
    }
    template <typename Digit>
    BoardRows gridDigits(Digit digit) const {
        BoardRows rows(8, std::string(8, '0'));
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (const UBlock* cell = scene->board().cell(r, c)) {
                    rows[std::size_t(r)][std::size_t(c)] = char('0' + digit(cell));
                }
            }
        }
        return rows;
    }

    // A piece as the tray holds it: in its slot, at the slot marker, with both companions.
    Block* putInTray(int slot, int shapeId, int colorNumber) {
        scene->clearTraySlot(slot);
        BlockFactory& factory = BlockFactory::getInstance();
        Block* piece = factory.getNewBlock(shapeId, colorNumber);
        piece->trayIndex = slot;
        piece->trayPosition = scene->trayPositionFor(slot, piece);
        piece->setPosition(piece->trayPosition);
        piece->setScale(scene->tray().pieceScale());
        scene->layout().gameRoot()->addChild(piece);
        parts().tray().setPiece(slot, piece);
        Block* preview = factory.getNewBlock(shapeId, colorNumber);
        preview->setState(BLOCK_STATE_TIP);
        scene->layout().gameRoot()->addChild(preview);
        parts().tray().setPreview(slot, preview);
        Block* outline = factory.getNewBlock(shapeId, colorNumber);
        outline->setState(BLOCK_STATE_FRAME);
        scene->layout().gameRoot()->addChild(outline);
        parts().tray().setOutline(slot, outline);
        return piece;
    }

    // A tray piece lifted under the finger: full size, as the drag holds it.
    Block* holdFromTray(int slot, int shapeId, int colorNumber) {
        Block* piece = putInTray(slot, shapeId, colorNumber);
        piece->setScale(1);
        piece->setState(BLOCK_STATE_LIFTED);
        parts().heldPiece().hold(piece);
        return piece;
    }

    eng::Vec2 centre(int row, int column) const { return scene->board().centre(row, column); }

    // The screen's parts, to arrange a state through their setters.
    SceneParts parts() const { return SceneParts(*scene); }

    // Single-finger touches through the engine's dispatcher, as a finger gives them.
    static constexpr int FINGER = 0;
    void touchDown(eng::Vec2 at) { eng::TouchDispatcher::shared().touchBegan(FINGER, at); }
    void touchMove(eng::Vec2 at) { eng::TouchDispatcher::shared().touchMoved(FINGER, at); }
    void touchUp(eng::Vec2 at) { eng::TouchDispatcher::shared().touchEnded(FINGER, at); }
    void touchCancel(eng::Vec2 at) { eng::TouchDispatcher::shared().touchCancelled(FINGER, at); }

    // A drag as the runner plays it: down on the slot's piece, a frame, then ten moves, one a
    // frame, to where the lifted piece's anchor lies on the centre of (row, column). Returns the
    // finger's last point; the finger lifts there unless `release` is false.
    eng::Vec2 drag(int slot, int row, int column, bool release = true) {
        Block* piece = scene->tray().piece(slot);
        EXPECT_NE(piece, nullptr) << "slot " << slot << " is empty";
        if (!piece) {
            return {};
        }
        const eng::Vec2 start = piece->worldPosition();
        const eng::Vec2 end = centre(row, column) - eng::Vec2(0, Finger::LIFT_HEIGHT);
        touchDown(start);
        runFrames(1);
        for (int step = 1; step <= 10; ++step) {
            touchMove(start + (end - start) * (float(step) / 10));
            runFrames(1);
        }
        if (release) {
            touchUp(end);
        }
        return end;
    }

    // The shape in each slot, -1 for an empty one.
    std::vector<int> trayShapes() const {
        std::vector<int> shapes;
        for (const Block* piece : scene->tray().pieces()) {
            shapes.push_back(piece ? piece->getShapeId() : -1);
        }
        return shapes;
    }

    // The app started again on the same data: a new game screen, shown.
    void relaunch() {
        GameScene* next = GameScene::create();
        ASSERT_NE(next, nullptr);
        next->retain();
        eng::Director::shared().pushScene(next);
        runFrames(1);
        scene->release();
        scene = next;
    }

    // Whether the screen tells the player that progress is not being saved.
    bool noticeShown() const {
        const eng::Node* notice = GameScene::findNode(scene, SaveFailureNotice::NODE_NAME);
        return notice && notice->isVisible();
    }

    // The test's own directory: the store and the saved round live there.
    eng::testing::TempDirectory dataDir;
    eng::RecordingAudioPlayer sounds;
    GameScene* scene = nullptr;
};

}  // namespace testing_support
