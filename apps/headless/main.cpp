// tavolin-headless: plays a script of touches and waits against the real game and prints the
// game's state as JSON. Exit status: 0 when the script ran to its end, 2 for a bad option or
// script line, 1 for any other failure (a broken invariant among them).
#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>

#include "apps/headless/autoplay_driver.h"
#include "apps/headless/headless_runner.h"
#include "apps/headless/replay.h"
#include "apps/headless/runner_options.h"
#include "apps/headless/script.h"
#include "apps/headless/soak_invariants.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    runner::OptionsResult parsed = runner::parseRunnerOptions(args);
    if (!parsed.ok) {
        std::cerr
            << "tavolin-headless: " << parsed.error << "\n"
            << "usage: tavolin-headless [--data-dir DIR] [--seed N] [--start loading|game]"
               " [--set KEY=VALUE]... [--stats-base URL] [--check-invariants] [SCRIPT]\n"
               "       tavolin-headless [--data-dir DIR] [--check-invariants] --replay FILE\n";
        return 2;
    }
    const runner::RunnerOptions& options = parsed.options;
    if (!options.replayPath.empty()) {
        return runner::runReplay(options, std::cout, std::cerr);
    }

    runner::ScriptResult script;
    if (options.scriptPath.empty() || options.scriptPath == "-") {
        script = runner::parseScript(std::cin);
    } else {
        std::ifstream file(options.scriptPath);
        if (!file) {
            std::cerr << "tavolin-headless: cannot read the script " << options.scriptPath << "\n";
            return 2;
        }
        script = runner::parseScript(file);
    }
    if (!script.ok) {
        std::cerr << "tavolin-headless: " << script.error << "\n";
        return 2;
    }

    // Declared first, so that it outlives the runner that calls it.
    soak::SoakInvariants invariants;
    runner::HeadlessRunner headless(options, std::make_unique<runner::AutoplayDriver>(), std::cout);
    std::string error;
    const bool shots =
        std::any_of(script.commands.begin(), script.commands.end(),
                    [](const runner::Command& c) { return c.kind == runner::CommandKind::SHOT; });
    if (!headless.start(error, shots)) {
        std::cerr << "tavolin-headless: " << error << "\n";
        return 1;
    }
    if (options.checkInvariants) {
        headless.checkInvariantsWith(&invariants);
    }
    if (!headless.run(script.commands, error)) {
        std::cerr << "tavolin-headless: " << error << "\n";
        return 1;
    }
    return 0;
}
