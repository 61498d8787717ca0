/*
 * Spending writes the new balance through to the store but leaves the label as it was, so a caller
 * shows the balance again after a spend.
 */
#include "assists/coins.h"

#include <string>

#include "board/label_text.h"
#include "engine/core/log.h"
#include "engine/scene/find_node.h"
#include "persistence/counter_arithmetic.h"
#include "persistence/settings_keys.h"

void Coins::load() {
    balance_ = settings::read(settings::KEY_COIN);
    if (balance_ < 0) {
        eng::logf("GameScene: the stored \"%s\" %d is below 0; using 0", settings::KEY_COIN.name,
                  int(balance_));
        balance_ = 0;
    }
}

void Coins::spend(int amount) {
    // Widened before the minus, since the lowest int has no positive counterpart in its own type.
    balance_ = addToCounter(balance_, -std::int64_t(amount));
    settings::write(settings::KEY_COIN, balance_);
}

void Coins::show(eng::Node* root) const {
    setLabelText(eng::findNode(root, "lb_ro"), std::to_string(balance_));
}
