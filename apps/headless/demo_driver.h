// Stands in for the game until the game screen exists: one scene with a button and a text
// input, enough to show the runner's touches, typing and dump at work.
#pragma once

#include "apps/headless/game_driver.h"

namespace runner {

class DemoDriver final : public GameDriver {
  public:
    bool start(StartMode mode) override;
    bool runGameCommand(const Command& command, std::string& error) override;
    std::string sceneName() const override { return ""; }
    void writeGameMembers(JsonWriter& out) const override;
};

}  // namespace runner
