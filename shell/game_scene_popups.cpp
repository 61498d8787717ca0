// The game screen's popups seen together: the list the keys, the runner and the bot read, the
// pause that opens the settings, and the name check asked on entering.
#include "board/game_scene.h"

GameScene::Popups GameScene::popupsOf(const GameScene* scene) {
    auto node = [scene](auto GameScene::*part) { return scene ? (scene->*part).node() : nullptr; };
    return {{
        {"name", node(&GameScene::namePopup_), &NAME_CHECK_KEYS, 3},
        {"settings", node(&GameScene::settingsPopup_), &SETTINGS_KEYS, 1},
        {"result", node(&GameScene::resultPopup_), &RESULT_KEYS, 2},
        {"newRecord", node(&GameScene::newRecordPopup_), &NEW_RECORD_KEYS, 4},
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
    if (round_.state() != STATE_PLAYING || round_.inputLocked() || !settingsPopup_.node()) {
        return;
    }
    settingsPopup_.open();
    round_.setInputLocked(true);
}

void GameScene::showVirify() {
    namePopup_.show(this);
}
