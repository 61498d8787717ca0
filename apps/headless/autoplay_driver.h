// The game screen driver with the runner's built-in players: the bot and monkey commands play
// inside the run, so that they see every frame and answer it, which a script written ahead
// cannot. Every other command goes to the game screen driver.
#pragma once

#include "apps/headless/game_driver.h"
#include "apps/headless/game_screen_driver.h"

namespace runner {

class AutoplayDriver final : public GameDriver {
  public:
    bool start(const RunnerOptions& options) override { return screen_.start(options); }
    bool runGameCommand(const Command& command, RunnerControls& runner,
                        std::string& error) override;
    std::string sceneName() const override { return screen_.sceneName(); }
    void writeGameMembers(JsonWriter& out) const override { screen_.writeGameMembers(out); }

  private:
    bool playBot(int rounds, RunnerControls& runner, std::string& error);
    bool playMonkey(int events, RunnerControls& runner, std::string& error);

    GameScreenDriver screen_;
};

}  // namespace runner
