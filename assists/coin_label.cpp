// The coin balance on screen, in the main layout's "lb_ro", and the screen's calls that change it.
#include <string>

#include "board/game_scene.h"
#include "board/label_text.h"
#include "engine/scene/find_node.h"

void GameScene::updateCoinText() {
    setLabelText(eng::findNode(layout_.root(), "lb_ro"), std::to_string(coins_.balance()));
}

void GameScene::loadCoins() {
    coins_.load();
}

void GameScene::subCoin(int amount) {
    coins_.spend(amount);
    updateCoinText();
}
