// The rotate panel with its two buttons and the ring over each tray slot: found in the main
// layout, given their timelines, and the one handler both buttons share.
#include <string>

#include "board/game_scene.h"
#include "engine/core/log.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/ui/on_release.h"
#include "platform/sound_manager.h"

namespace {

constexpr const char* PANEL_LAYOUT = "res/csb/widget/node_rotation.csb";
constexpr const char* LOOP_LAYOUT = "res/csb/widget/ani_rotate_loop.csb";
constexpr const char* ROTATE_BUTTONS[] = {"btn_plus", "btn_rotation"};

}  // namespace

void GameScene::initRotateUI() {
    if (rotateUIBuilt) {
        return;
    }
    // One try per scene: the flag goes up before anything is looked up, so a part missing now
    // stays null and is not looked for again.
    rotateUIBuilt = true;
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        const std::string name = "ani_rotate_loop_" + std::to_string(slot);
        eng::Node* marker = findNode(layout_.root(), name);
        if (!marker) {
            eng::logf("GameScene: the slot marker \"%s\" is missing", name.c_str());
            continue;
        }
        rotateLoopMarkers[slot] = marker;
        // A marker whose timeline fails to load is still kept; enterRotateMode tests the two
        // separately and then shows the ring without its loop.
        if (eng::Timeline* timeline = eng::loadTimeline(LOOP_LAYOUT)) {
            marker->runAction(timeline);
            rotateLoopTimelines[slot] = timeline;
        }
        marker->setVisible(false);
    }

    rotatePanel = findNode(layout_.root(), "node_rotation");
    if (!rotatePanel) {
        eng::logLine("GameScene: the rotate panel \"node_rotation\" is missing");
        return;
    }
    rotatePanelTimeline = eng::loadTimeline(PANEL_LAYOUT);
    // A null timeline is allowed: the buttons are wired all the same, and the panel's animations
    // are passed over.
    if (rotatePanelTimeline) {
        rotatePanel->runAction(rotatePanelTimeline);
    }
    for (const char* name : ROTATE_BUTTONS) {
        // Both buttons lead to the same handler, so the captured name changes nothing but the line
        // written to the log.
        if (!eng::onRelease(rotatePanel, name, [this, name] { onRotateButton(name); })) {
            eng::logf("GameScene: the rotate panel lacks the button \"%s\"", name);
        }
    }
}

void GameScene::onRotateButton(const std::string& button) {
    eng::logLine(button);
    SoundManager::getInstance().playEffect("res/sound/btn_pause.mp3");
    if (!round_.isTutorialFinished()) {
        return;
    }
    removeRotateHand();
    // An active mode is cancelled whatever the balance, since cancelling is free.
    if (rotateMode_.active()) {
        cancelRotateMode();
        return;
    }
    // With a price of 1, a balance of 0 stops here and a balance of 1 goes on; the coin itself is
    // taken in exitRotateMode.
    if (!coins_.canAfford(RotateMode::PRICE)) {
        eng::logLine("金币不足");
        if (rotatePanelTimeline) {
            rotatePanelTimeline->play("no_ad", false);
        }
        return;
    }
    enterRotateMode();
}
