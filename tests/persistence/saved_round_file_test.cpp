#include "persistence/saved_round_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "tests/engine/files/temp_directory.h"
#include "tests/persistence/data_directory_fixture.h"

namespace {

using SavedRoundFile = DataDirectoryTest;

TEST_F(SavedRoundFile, LivesInTheWritableDirectoryOfTheMoment) {
    EXPECT_EQ(savedRoundPath(), dir.file("blockgame.json"));
    eng::testing::TempDirectory other;
    eng::FileUtils::shared().setWritableDirectory(other.path());
    EXPECT_EQ(savedRoundPath(), other.file("blockgame.json"));
}

TEST_F(SavedRoundFile, HoldsExactlyTheTextOfTheLastSave) {
    eng::LogCapture log;
    EXPECT_EQ(readSavedRoundFile(), std::nullopt) << "no file before the first save";

    const SavedRound first = {{{3, 0}, {12, 2}}, {{2, 0, 0}, {5, 7, 7}}};
    const SavedRound second = {{}, {{1, 4, 4}}};
    for (const SavedRound& round : {first, second}) {
        ASSERT_TRUE(writeSavedRound(round));
        EXPECT_EQ(dir.read("blockgame.json"), serialiseSavedRound(round)) << "no trailing newline";
        EXPECT_EQ(readSavedRoundFile(), serialiseSavedRound(round));
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"blockgame.json"}) << "no temporary";
    }
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST_F(SavedRoundFile, AFailedSaveLogsAndKeepsWhatWasThere) {
    std::filesystem::create_directories(dir.file("blockgame.json/in-the-way"));
    eng::LogCapture log;
    EXPECT_FALSE(writeSavedRound({{{3, 0}}, {}}));
    EXPECT_TRUE(log.contains("the previous save stays"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("blockgame.json/in-the-way")));
    log.clear();
    EXPECT_EQ(readSavedRoundFile(), std::nullopt);
    EXPECT_TRUE(log.contains("blockgame.json")) << "an unreadable file is logged";
}

// Rounds are told apart by their trays, which can tell this many apart.
constexpr int DISTINCT_ROUNDS = 37 * 37 * 37;

// Round number k (modulo DISTINCT_ROUNDS), with a board whose size changes with k, so that a
// file holding parts of two saves cannot pass for either of them.
SavedRound numberedRound(int k) {
    k %= DISTINCT_ROUNDS;
    SavedRound round;
    round.blocks = {{k % 37, 0}, {k / 37 % 37, 1}, {k / (37 * 37) % 37, 2}};
    for (int i = 0; i <= (k * 7) % 64; ++i) {
        round.boards.push_back({1 + (i + k) % 6, i / 8, i % 8});
    }
    return round;
}

int numberOf(const SavedRound& round) {
    if (round.blocks.size() != 3) {
        return -1;
    }
    return round.blocks[0].shape + 37 * round.blocks[1].shape + 37 * 37 * round.blocks[2].shape;
}

// Saves numbered rounds from `first` on as fast as it can until it is killed.
[[noreturn]] void saveUntilKilled(int first) {
    for (int k = first;; ++k) {
        writeSavedRound(numberedRound(k));
    }
}

int killCount() {
    if (const char* value = std::getenv("TAVOLIN_SAVE_KILLS")) {
        return std::max(1, std::atoi(value));
    }
    return 300;
}

// A child process saves round after round and is killed at a random moment, over and over. After
// each kill the file must hold one whole save, the one before the child ran or one the child
// made, and must read without a single complaint. A longer run:
// TAVOLIN_SAVE_KILLS=5000 persistence_tests --gtest_filter='*KilledInTheMiddle*'
TEST_F(SavedRoundFile, AProcessKilledInTheMiddleOfASaveLeavesOneWholeRound) {
    ASSERT_TRUE(writeSavedRound(numberedRound(0)));
    int last = 0;
    int killedMidWrite = 0;
    const int kills = killCount();
    std::mt19937 random(20260117);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);

    for (int attempt = 0; attempt < kills; ++attempt) {
        const int next = last + 1;
        std::fflush(nullptr);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            saveUntilKilled(next);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // A kill between the temporary's creation and its rename leaves the temporary behind.
        for (const std::string& name : dir.listing()) {
            if (name != "blockgame.json") {
                ++killedMidWrite;
                std::filesystem::remove(dir.file(name));
            }
        }

        eng::LogCapture log;
        std::optional<std::string> text = readSavedRoundFile();
        ASSERT_TRUE(text) << "after kill " << attempt << " the file is gone";
        SavedRound round = parseSavedRound(*text, savedRoundPath());
        ASSERT_EQ(log.lines(), std::vector<std::string>{}) << *text;
        const int found = numberOf(round);
        ASSERT_GE(found, 0) << *text;
        ASSERT_EQ(*text, serialiseSavedRound(numberedRound(found))) << "a mix of two saves";
        // One child life makes far fewer saves than DISTINCT_ROUNDS, so the number read back
        // names one save: the one before the child, or the first of the child's saves that
        // has it.
        if (found != last % DISTINCT_ROUNDS) {
            const int ahead = (found - next % DISTINCT_ROUNDS + DISTINCT_ROUNDS) % DISTINCT_ROUNDS;
            ASSERT_LT(ahead, DISTINCT_ROUNDS / 2) << "an older round came back: " << *text;
            last = next + ahead;
        }
    }
    std::printf("%d kills, %d in the middle of a save, last round %d\n", kills, killedMidWrite,
                last);
    EXPECT_GT(killedMidWrite, 0) << "no kill fell inside a save: the test proved nothing";
}

}  // namespace
