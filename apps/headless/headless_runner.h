// The scripted runner: the real game with the headless backend, a manual clock and touches
// through the engine's dispatcher.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "apps/headless/game_driver.h"
#include "apps/headless/runner_options.h"
#include "apps/headless/script.h"

namespace runner {

class HeadlessRunner {
  public:
    HeadlessRunner(RunnerOptions options, std::unique_ptr<GameDriver> game, std::ostream& out);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Prepares the engine (directories, store, backends), then starts the game. With
    // `drawsText`, text labels are drawn too, for shots (they cost time otherwise).
    bool start(std::string& error, bool drawsText = false);
    // Runs every command; stops at the first that fails, with `error` naming its line.
    bool run(const std::vector<Command>& commands, std::string& error);

    static constexpr float FRAME_TIME = 1.0f / 60;
    // Advances the manual clock by whole frames.
    void advance(int frames);
    double clock() const { return clock_; }

  private:
    struct Backends;

    bool runCommand(const Command& command, std::string& error);
    bool tap(const std::string& name, std::string& error);
    bool type(const std::string& name, const std::string& text, std::string& error);
    void dump();
    bool shot(const std::string& file, std::string& error);

    RunnerOptions options_;
    std::unique_ptr<GameDriver> game_;
    std::ostream& out_;
    std::unique_ptr<Backends> backends_;
    std::string temporaryDataDir_;
    std::vector<std::string> logSinceDump_;
    int logSink_ = 0;
    double clock_ = 0;
};

}  // namespace runner
