#include "shell/game_keys.h"

#include "board/game_scene.h"

namespace {

bool isShown(const eng::Node* popup) {
    return popup && popup->isRunning() && popup->isVisible();
}

struct OpenPopup {
    eng::Node* popup = nullptr;
    const PopupKeys* keys = nullptr;
};

// The front-most popup on the screen.
OpenPopup openPopup(const GameScene& scene) {
    const OpenPopup popups[] = {
        {scene.newRecordPopup, &NEW_RECORD_KEYS},
        {scene.namePopup, &NAME_CHECK_KEYS},
        {scene.resultPopup, &RESULT_KEYS},
        {scene.settingsPopup, &SETTINGS_KEYS},
    };
    for (const OpenPopup& open : popups) {
        if (isShown(open.popup)) {
            return open;
        }
    }
    return {};
}

}  // namespace

bool GameKeys::onKey(GameScene& scene, eng::Key key) {
    const OpenPopup open = openPopup(scene);
    if (!open.popup) {
        popup_.close();
        return play_.onKey(scene, key);
    }
    return popup_.onKey(open.popup, *open.keys, key);
}

bool GameKeys::onUnclaimedText(GameScene& scene, std::string_view text) {
    const OpenPopup open = openPopup(scene);
    return open.popup && popup_.onUnclaimedText(open.popup, *open.keys, text);
}

bool GameScene::onKey(eng::Key key) {
    return keys.onKey(*this, key);
}

bool GameScene::onUnclaimedText(std::string_view text) {
    return keys.onUnclaimedText(*this, text);
}
