// The coin balance: the game's one currency, spent on rotate mode, mirrored into the store on
// every change and shown in the main layout's "lb_ro".
#include <string>

#include "board/game_scene.h"
#include "board/label_text.h"
#include "engine/core/log.h"
#include "persistence/counter_arithmetic.h"
#include "persistence/settings_keys.h"

void GameScene::updateCoinText() {
    setLabelText(findNode(layout.root(), "lb_ro"), std::to_string(coin));
}

void GameScene::loadCoins() {
    coin = settings::read(settings::KEY_COIN);
    if (coin < 0) {
        eng::logf("GameScene: the stored \"%s\" %d is below 0; using 0", settings::KEY_COIN.name,
                  int(coin));
        coin = 0;
    }
}

void GameScene::subCoin(int amount) {
    coin = addToCounter(coin, -std::int64_t(amount));
    settings::write(settings::KEY_COIN, coin);
    updateCoinText();
}
