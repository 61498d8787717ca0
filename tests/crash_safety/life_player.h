// A player that makes up one life's script while it plays it through the in-process runner:
// each move looks at the game and does what a player could (drag a piece to a place where it
// fits, preferring places that clear lines; flip the settings switches; start a new round; play
// again after the results), runs it and keeps its lines, so that the real binary, given the
// same seed and data, replays the life exactly. A dump follows every move that can save.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "apps/headless/headless_runner.h"

class GameScene;

namespace crash {

class LifePlayer {
  public:
    LifePlayer(runner::HeadlessRunner& runner, std::uint32_t seed) : runner_(runner), rng_(seed) {}

    // A dump of the game as it starts, then `moves` moves.
    bool play(int moves, std::string& error);

    // The lines run so far, each ending in a newline.
    const std::string& script() const { return script_; }
    // The dumps run so far.
    int dumps() const { return dumps_; }

  private:
    bool playMove(std::string& error);
    bool visitSettings(std::string& error);
    bool dragSomewhere(GameScene& game, std::string& error);
    bool turnGreyPiece(GameScene& game, std::string& error);
    // Runs each line in turn; a line that fails ends the life with its error.
    bool runLines(const std::vector<std::string>& lines, std::string& error);
    // Runs a line that may fail without touching the game (a tap on a button not shown yet);
    // only a line that ran is kept.
    bool tryLine(const std::string& line);
    bool chance(double probability);

    runner::HeadlessRunner& runner_;
    std::mt19937 rng_;
    std::string script_;
    int dumps_ = 0;
};

}  // namespace crash
