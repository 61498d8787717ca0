// What the runner needs of the game: starting it, its own script commands and its part of the
// dump. The runner itself only knows the engine.
#pragma once

#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "apps/headless/runner_controls.h"
#include "apps/headless/runner_options.h"
#include "apps/headless/script.h"

namespace runner {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

class GameDriver {
  public:
    virtual ~GameDriver() = default;

    // Runs the first scene as the app would (or the game screen straight away). The runner has
    // prepared the directories, the store and the backends.
    virtual bool start(const RunnerOptions& options) = 0;
    // drag, board, tray, bot and monkey, whose frames and touches go through `runner`; false
    // with `error` set when the command cannot be carried out.
    virtual bool runGameCommand(const Command& command, RunnerControls& runner,
                                std::string& error) = 0;
    // "loading", "game" or "" for any other scene.
    virtual std::string sceneName() const = 0;
    // The members from "state" to "labels", in the order of the runner's dump.
    virtual void writeGameMembers(JsonWriter& out) const = 0;
};

}  // namespace runner
