// A runner script read into commands. Every line is checked before anything runs, so a typo in
// the last line does not leave a half-played run behind.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/input/key.h"

namespace runner {

enum class CommandKind {
    WAIT,
    DOWN,
    MOVE,
    UP,
    CANCEL,
    TAP,
    TYPE,
    DRAG,
    BOARD,
    TRAY,
    SEED,
    DUMP,
    SHOT,
    BOT,
    MONKEY,
    KEY
};

struct Command {
    CommandKind kind = CommandKind::DUMP;
    int lineNumber = 0;
    std::string line;

    float seconds = 0;                 // wait
    eng::Vec2 point;                   // down, move, up, cancel
    std::string name;                  // tap, type: the node; shot: the file
    std::string text;                  // type
    int slot = 0;                      // drag, tray
    int row = 0, column = 0;           // drag
    bool hold = false;                 // drag
    int shape = 0, colour = 0;         // tray
    std::uint32_t seed = 0;            // seed
    int count = 0;                     // bot: rounds; monkey: events
    eng::Key key = eng::KEY_ENTER;     // key
    std::array<std::string, 8> board;  // board: row 0 first
};

struct ScriptResult {
    bool ok = false;
    // "line N: <the line>: <what is wrong>"
    std::string error;
    std::vector<Command> commands;
};

ScriptResult parseScript(std::istream& in);

}  // namespace runner
