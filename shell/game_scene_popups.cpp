// The game screen's popups seen together: the list the keys, the runner and the bot read, the
// pause that opens the settings, and the name check asked on entering.
#include "board/game_scene.h"

GameScene::Popups GameScene::popupsOf(const GameScene* scene) {
    auto node = [scene](auto GameScene::*part) { return scene ? (scene->*part).node() : nullptr; };
    return {{
        {"name", node(&GameScene::namePopup), &NAME_CHECK_KEYS, 3},
        {"settings", node(&GameScene::settingsPopup), &SETTINGS_KEYS, 1},
        {"result", node(&GameScene::resultPopup), &RESULT_KEYS, 2},
        {"newRecord", node(&GameScene::newRecordPopup), &NEW_RECORD_KEYS, 4},
    }};
}

eng::Node* GameScene::popup(std::string_view name) const {
    for (const ScreenPopup& popup : popupsOf(this)) {
        if (popup.name == name) {
            return popup.node;
        }
    }
    return nullptr;
}

void GameScene::pause() {
    if (gameState != STATE_PLAYING || inputLocked || !settingsPopup.node()) {
        return;
    }
    settingsPopup.open();
    inputLocked = true;
}

void GameScene::showVirify() {
    namePopup.show(this);
}
