// The runner's hold on the real game: it starts the app (or the game screen alone), plays the
// game's own script commands through the game screen and writes the game's part of the dump.
#pragma once

#include <memory>

#include "apps/headless/game_driver.h"
#include "engine/backend/desktop/desktop_host.h"

class GameApp;
class GameScene;

namespace runner {

class GameScreenDriver final : public GameDriver {
  public:
    GameScreenDriver();
    ~GameScreenDriver() override;

    bool start(const RunnerOptions& options) override;
    // drag, board and tray; the bot and monkey are the autoplay driver's.
    bool runGameCommand(const Command& command, RunnerControls& runner,
                        std::string& error) override;
    std::string sceneName() const override;
    void writeGameMembers(JsonWriter& out) const override;

  private:
    // The game screen when it is the running scene, else null.
    static GameScene* shownGame();
    bool drag(GameScene& game, const Command& command, RunnerControls& runner, std::string& error);
    bool fillBoard(GameScene& game, const Command& command, std::string& error);
    bool fillTraySlot(GameScene& game, const Command& command, std::string& error);

    eng::DesktopHost host_;
    std::unique_ptr<GameApp> app_;
};

}  // namespace runner
