/*
 * Feeds argument lists to the runner's option parser, without starting the program, and reads back
 * either the filled options or the refusal. Accepted lists are checked field by field; refused
 * ones only need ok to be false and some error text, whose wording is left open. The accepting
 * tests assert ok before they read a field, so a refusal ends them there.
 */
#include "apps/headless/runner_options.h"

#include <gtest/gtest.h>

namespace {

using runner::parseRunnerOptions;

// No --replay here: it is refused beside --seed, --start, --set or a script, so it has a test of
// its own.
TEST(RunnerOptions, EveryOptionIsRead) {
    auto result = parseRunnerOptions({"--data-dir", "/tmp/x", "--seed", "42", "--start", "game",
                                      "--set", "coin=0", "--set", "isAgree=true", "--stats-base",
                                      "http://127.0.0.1:9/", "--check-invariants", "play.script"});
    ASSERT_TRUE(result.ok) << result.error;
    const auto& o = result.options;
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.start, runner::StartMode::GAME);
    // Asserted, since the indexing below would run past a shorter list.
    ASSERT_EQ(o.settings.size(), 2u);
    EXPECT_EQ(o.settings[0].first, "coin");
    // std::get throws on another alternative, so this also proves that 0 was kept as a number and,
    // below, true as a bool.
    EXPECT_EQ(std::get<std::int32_t>(o.settings[0].second), 0);
    EXPECT_EQ(o.settings[1].first, "isAgree");
    EXPECT_TRUE(std::get<bool>(o.settings[1].second));
    EXPECT_EQ(o.statsBase, "http://127.0.0.1:9/");
    EXPECT_EQ(o.scriptPath, "play.script");
    EXPECT_TRUE(o.checkInvariants);
}

TEST(RunnerOptions, AReplayMayGoWithADataDirectoryAndTheChecks) {
    auto result =
        parseRunnerOptions({"--data-dir", "d", "--check-invariants", "--replay", "a.recording"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.options.replayPath, "a.recording");
    EXPECT_EQ(result.options.dataDir, "d");
    EXPECT_TRUE(result.options.checkInvariants);
}

TEST(RunnerOptions, DefaultsAreTheRealStartUpFromStandardInput) {
    auto result = parseRunnerOptions({});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.options.start, runner::StartMode::LOADING);
    EXPECT_TRUE(result.options.scriptPath.empty());
    EXPECT_FALSE(result.options.seed);
    EXPECT_FALSE(result.options.statsBase);
    EXPECT_FALSE(result.options.checkInvariants);
}

TEST(RunnerOptions, BadOptionsAreRefusedWithAReason) {
    // The last four pair --replay with what it excludes, once with --replay in second place, so
    // the refusal may not depend on the order.
    const std::vector<std::vector<std::string>> cases = {
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "x"},
        {"--start", "menu"},
        {"--set", "coin"},
        {"--set", "=3"},
        {"--set", "coin=3.5"},
        {"--set", "coin=yes"},
        {"--frobnicate"},
        {"a.script", "b.script"},
        {"--check-invariants=yes"},
        {"--replay"},
        // A recording brings its own start and input.
        {"--replay", "a.recording", "--seed", "1"},
        {"--start", "game", "--replay", "a.recording"},
        {"--replay", "a.recording", "--set", "coin=3"},
        {"--replay", "a.recording", "play.script"},
    };
    for (const auto& args : cases) {
        auto result = parseRunnerOptions(args);
        EXPECT_FALSE(result.ok) << args[0];
        EXPECT_FALSE(result.error.empty()) << args[0];
    }
}

}  // namespace
