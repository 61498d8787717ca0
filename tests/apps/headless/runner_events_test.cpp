// The runner's events as an invariant check sees them: every frame and every touch, each with the
// finger's state, and the first broken invariant ending the run with its line and event.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "apps/headless/headless_runner.h"
#include "engine/core/log.h"

namespace {

// The runner alone, without a game: no scene runs and game commands fail.
class NoGame final : public runner::GameDriver {
  public:
    bool start(const runner::RunnerOptions&) override { return true; }
    bool runGameCommand(const runner::Command&, runner::RunnerControls&,
                        std::string& error) override {
        error = "there is no game";
        return false;
    }
    std::string sceneName() const override { return ""; }
    void writeGameMembers(runner::JsonWriter&) const override {}
};

// Writes down how many fingers were down at each check, and breaks at the check numbered
// `breakAt` (never when 0).
class RecordingCheck final : public runner::InvariantCheck {
  public:
    explicit RecordingCheck(int breakAt = 0) : breakAt_(breakAt) {}

    std::optional<runner::BrokenInvariant> check(int fingersDown) override {
        fingers += std::to_string(fingersDown);
        if (int(fingers.size()) == breakAt_) {
            return runner::BrokenInvariant{"made up", "broken on purpose"};
        }
        return std::nullopt;
    }

    std::string fingers;

  private:
    int breakAt_ = 0;
};

class RunnerEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::setLogToStandardError(false);
        std::string error;
        ASSERT_TRUE(headless.start(error)) << error;
    }
    void TearDown() override { eng::setLogToStandardError(true); }

    bool run(const std::string& script, std::string& error) {
        std::istringstream in(script);
        const runner::ScriptResult parsed = runner::parseScript(in);
        EXPECT_TRUE(parsed.ok) << parsed.error;
        return headless.run(parsed.commands, error);
    }

    std::ostringstream output;
    runner::HeadlessRunner headless{runner::RunnerOptions{}, std::make_unique<NoGame>(), output};
};

TEST_F(RunnerEvents, EveryFrameAndTouchIsACheckedEventWithTheFingerState) {
    RecordingCheck check;
    headless.checkInvariantsWith(&check);
    std::string error;
    ASSERT_TRUE(
        run("down 10 10\nmove 20 20\nwait 0.05\nup 20 20\nseed 4\ndown 5 5\ncancel 5 5\n", error))
        << error;
    // down, move, three frames, up, the seed as one event, down, cancel.
    EXPECT_EQ(check.fingers, "111110010");
}

TEST_F(RunnerEvents, TheFirstBrokenInvariantEndsTheRunNamingItsLineAndEvent) {
    RecordingCheck check(5);
    headless.checkInvariantsWith(&check);
    const double clockBefore = headless.clock();
    std::string error;
    EXPECT_FALSE(run("wait 0.05\nwait 1\ndump\n", error));
    EXPECT_EQ(error,
              "line 2: wait 1: the invariant \"made up\" broke after event 2 of this line: broken "
              "on purpose");
    EXPECT_EQ(check.fingers.size(), 5u) << "nothing is checked once an invariant broke";
    EXPECT_NEAR(headless.clock() - clockBefore, 5 * runner::HeadlessRunner::FRAME_TIME, 1e-6)
        << "the clock stops at the broken invariant";
    EXPECT_EQ(output.str(), "") << "the dump after it never ran";
}

TEST_F(RunnerEvents, WithoutACheckTheRunGoesOn) {
    RecordingCheck check(1);
    headless.checkInvariantsWith(&check);
    headless.checkInvariantsWith(nullptr);
    std::string error;
    EXPECT_TRUE(run("wait 0.05\ndump\n", error)) << error;
    EXPECT_EQ(check.fingers, "");
    EXPECT_NE(output.str(), "");
}

}  // namespace
