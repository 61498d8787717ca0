// The game screen past the tutorial with a settled tray, a sound gate that has read this test's
// store, and the finger's moves rotate mode cares about: pressing a rotate button, tapping or
// holding a tray piece for a while.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/label_text.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/layout/timeline.h"
#include "platform/sound_manager.h"
#include "tests/board/game_fixture.h"

namespace testing_support {

class AssistTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The dealt pieces have slid in and the deal's grey test has run.
        runSeconds(0.7f);
        sounds.takePlayed();
    }

    // A player past the tutorial and the name check, whose popup would take the touches.
    void prepareStore(eng::KeyValueStore& store) override {
        GameTest::prepareStore(store);
        store.setBool("nameIsVirifyed", true);
        SoundManager::resetInstance();
    }

    // A lift and release on the named node of the main layout, as a finger presses a button.
    void press(const std::string& name) {
        eng::Node* node = GameScene::findNode(scene->layout().root(), name);
        ASSERT_NE(node, nullptr) << name;
        const eng::Vec2 at = node->worldPosition();
        touchDown(at);
        runFrames(1);
        touchUp(at);
        runFrames(1);
    }

    // The finger rests on the slot's piece for `seconds`, travels `travel` units to the right
    // and lifts; then the piece has time to get home.
    void holdPiece(int slot, float seconds, float travel = 0) {
        Block* piece = scene->tray().piece(slot);
        ASSERT_NE(piece, nullptr) << "slot " << slot;
        const eng::Vec2 at = piece->worldPosition();
        touchDown(at);
        runSeconds(seconds);
        const eng::Vec2 end = at + eng::Vec2(travel, 0);
        if (travel != 0) {
            touchMove(end);
        }
        touchUp(end);
        runFrames(3);
    }
    void tapPiece(int slot, int times = 1) {
        for (int i = 0; i < times; ++i) {
            holdPiece(slot, 0.1f);
        }
    }

    // A tray of the given shapes on an empty board, each piece in colour 4.
    void setTray(const std::vector<int>& shapes) {
        for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
            scene->clearTraySlot(slot);
            if (shapes[std::size_t(slot)] >= 0) {
                putInTray(slot, shapes[std::size_t(slot)], 4);
            }
        }
    }

    void setCoins(int coins) {
        parts().coins().setBalance(coins);
        eng::KeyValueStore::shared().setInt("coin", coins);
        scene->updateCoinText();
    }

    std::string coinLabel() const {
        return labelText(GameScene::findNode(scene->layout().root(), "lb_ro"));
    }

    bool ringsShown() const {
        for (const eng::Node* marker : scene->rotatePanel().markers()) {
            if (!marker || !marker->isVisible()) {
                return false;
            }
        }
        return true;
    }

    bool panelPlays(const std::string& animation) const {
        const eng::Timeline* timeline = scene->rotatePanel().timeline();
        return timeline && timeline->animationName() == animation;
    }

    eng::Node* hand() const { return scene->getChildByTag(RotateOffer::HAND_TAG); }
};

}  // namespace testing_support
