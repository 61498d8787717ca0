// What must hold after every event of a long run, whatever the player did: the board's cells
// know their own place, the tray's pieces know their slot, the score stays within its cap and
// only grows within a round, the coins never go below zero, and no touch outlives its end.
#pragma once

#include <cstdint>
#include <string>

namespace soak {

class SoakInvariants {
  public:
    // Checks the running game screen (nothing while another scene runs). `fingerUp` says that
    // the last event ended every touch. Empty when all holds, else what broke first.
    std::string check(bool fingerUp);

    std::int64_t checks() const { return checks_; }
    std::int64_t rounds() const { return rounds_; }

  private:
    std::int32_t lastScore_ = 0;
    std::int64_t checks_ = 0;
    std::int64_t rounds_ = 0;
};

}  // namespace soak
