// The coin balance: the game's one currency, spent on rotate mode, mirrored into the store on
// every change and shown in the screen's coin label.
#pragma once

#include <cstdint>

namespace eng {
class Node;
}  // namespace eng

class Coins {
  public:
    // The stored balance; a negative one, which no play can reach, reads as 0 with a log line.
    void load();
    std::int32_t balance() const { return balance_; }
    bool canAfford(int amount) const { return balance_ >= amount; }
    // Takes `amount` coins without a check (the balance stops at the limits of its type) and
    // stores the balance; a negative amount is a coin earned.
    void spend(int amount);
    // Shows the balance in the main layout's "lb_ro" below `root`.
    void show(eng::Node* root) const;
    // The balance as it is in memory, not stored: a test's or a replay's starting point.
    void setBalance(std::int32_t balance) { balance_ = balance; }

  private:
    // Reloaded from "coin" at every round start.
    std::int32_t balance_ = 0;
};
