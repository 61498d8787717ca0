// One dump of the game's state as the runner prints it: "time", "scene", the game's members,
// then the engine's, and "dropped" when lines kept since the previous dump had to be let go. The
// runner's dump command and a recording's final line are both this.
#pragma once

#include <functional>
#include <string>

#include "apps/headless/bounded_lines.h"
#include "apps/headless/game_driver.h"

namespace runner {

// What was logged, played and requested since the previous dump.
struct SinceDump {
    BoundedLines::Taken log;
    BoundedLines::Taken sounds;
    BoundedLines::Taken requests;
};

std::string stateDump(double time, const GameDriver& game, const SinceDump& since);
// The same for a game known by its scene's name ("" for none) and a writer of its members.
std::string stateDump(double time, const std::string& scene,
                      const std::function<void(JsonWriter&)>& writeGameMembers,
                      const SinceDump& since);

}  // namespace runner
