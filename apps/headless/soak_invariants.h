// What must hold after every event of a long run, whatever the player did: the board's cells
// know their own place, the tray's pieces know their slot, the score stays within its cap and
// only grows within a round, the coins never go below zero, and no touch outlives its end.
#pragma once

#include <cstdint>
#include <optional>

#include "apps/headless/invariant_check.h"

namespace soak {

class SoakInvariants final : public runner::InvariantCheck {
  public:
    // Checks the touches and the stored coins on any screen, and the game screen's board, tray,
    // score and coins while it runs. The first invariant broken, if any.
    std::optional<runner::BrokenInvariant> check(int fingersDown) override;

  private:
    std::int32_t lastScore_ = 0;
};

}  // namespace soak
