// The scripted runner: the real game with the headless backend, a manual clock and touches
// through the engine's dispatcher.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "apps/headless/bounded_lines.h"
#include "apps/headless/game_driver.h"
#include "apps/headless/invariant_check.h"
#include "apps/headless/runner_controls.h"
#include "apps/headless/runner_options.h"
#include "apps/headless/script.h"
#include "engine/files/temporary_directory.h"
#include "engine/session/recording_reader.h"

namespace runner {

class HeadlessRunner final : public RunnerControls {
  public:
    HeadlessRunner(RunnerOptions options, std::unique_ptr<GameDriver> game, std::ostream& out);
    ~HeadlessRunner() override;
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Prepares the engine (directories, store, backends), then starts the game and runs its
    // first frame. With `drawsText`, text labels are drawn too, for shots (they cost time
    // otherwise).
    bool start(std::string& error, bool drawsText = false);
    // The same without the first frame: a replay runs the frames its recording holds.
    bool launch(std::string& error, bool drawsText = false);
    // Runs every command; stops at the first that fails or breaks an invariant, with `error`
    // naming its line.
    bool run(const std::vector<Command>& commands, std::string& error);
    // From now on `check` runs after every event (null: no checks). It must outlive the runs.
    void checkInvariantsWith(InvariantCheck* check) { invariants_ = check; }

    static constexpr float FRAME_TIME = 1.0f / 60;
    // The most lines of each kind (log, sounds, requests) kept between two dumps.
    static constexpr std::size_t KEPT_SINCE_DUMP = 10000;
    void advance(int frames) override;
    // One frame of `dt` seconds, as a recording gives it.
    void frame(float dt);
    // A recorded input, through the input feed as the platform gave it.
    void feed(const eng::RecordedInput& input);
    // Prints the dump and returns it.
    std::string dump();
    void touch(TouchPhase phase, eng::Vec2 point) override;
    void eventDone() override;
    bool runCommand(const Command& command, std::string& error) override;
    bool halted() const override { return broken_.has_value(); }
    // After a failed launch: the recorded start could not be laid down, which is the
    // recording's or the data directory's fault, not the game's.
    bool startRefused() const { return startRefused_; }
    const std::optional<BrokenInvariant>& broken() const { return broken_; }
    double clock() const { return clock_; }

  private:
    struct Backends;

    bool tap(const std::string& name, std::string& error);
    bool type(const std::string& name, const std::string& text, std::string& error);
    bool shot(const std::string& file, std::string& error);

    RunnerOptions options_;
    std::unique_ptr<GameDriver> game_;
    std::ostream& out_;
    std::unique_ptr<Backends> backends_;
    // Removed after the game has let go of it, at the runner's end.
    std::unique_ptr<eng::TemporaryDirectory> temporaryDataDir_;
    BoundedLines logSinceDump_{KEPT_SINCE_DUMP};
    BoundedLines soundsSinceDump_{KEPT_SINCE_DUMP};
    BoundedLines requestsSinceDump_{KEPT_SINCE_DUMP};
    int logSink_ = 0;
    double clock_ = 0;
    InvariantCheck* invariants_ = nullptr;
    std::optional<BrokenInvariant> broken_;
    // The events of the script line being run.
    std::int64_t lineEvents_ = 0;
    // The ids of the touches begun and not yet ended.
    std::set<int> fingersDown_;
    // The replay's start was refused (no writable directory, a file that cannot be written).
    bool startRefused_ = false;
};

}  // namespace runner
