// The checks the kill test relies on: which files a killed life may leave, which temporary files
// a kill left, and what a restart must show of the files.
#include "tests/crash_safety/save_history.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <optional>

#include "tests/crash_safety/data_files.h"
#include "tests/crash_safety/restored_state.h"
#include "tests/engine/files/temp_directory.h"

namespace {

using namespace crash;

// A null pointer leaves the file out of the contents altogether, so a missing file and an empty
// one stay different states.
DataFiles files(const char* store, const char* round) {
    DataFiles result;
    if (store) {
        result.contents[STORE_FILE] = store;
    }
    if (round) {
        result.contents[ROUND_FILE] = round;
    }
    return result;
}

// Two store writes between the first dump and the second, the second of them in one frame with
// a round write; one store write before the third dump and one round write after it.
SaveHistory lifeOfFiveWrites() {
    // Each write gives its file, its content, the dumps before it and its frame. The dump counts
    // 1, 1, 1, 2, 3 make the possible prefixes 0 to 0 with no dump printed, 0 to 3 with one, 3 to
    // 4 with two and 4 to 5 with three.
    return SaveHistory(files("s0", "r0"), {{STORE_FILE, "s1", 1, 10},
                                           {STORE_FILE, "s2", 1, 40},
                                           {ROUND_FILE, "r1", 1, 40},
                                           {STORE_FILE, "s3", 2, 70},
                                           {ROUND_FILE, "r2", 3, 100}});
}

// A null store or round means that the file is gone. The prefix is the write count the search must
// find, or nullopt where the files fit no moment in the range.
struct KillCase {
    const char* what;
    int dumps;
    bool ranToEnd;
    const char* store;
    const char* round;
    std::optional<std::size_t> prefix;
};

TEST(SaveHistory, AcceptsOnlyTheFilesOfOneMomentBetweenTheLastDumpAndTheNext) {
    // With one dump the candidates are s0/r0, s1/r0, s2/r0 and s2/r1 in turn, so s1 beside r1
    // matches none of them. With two dumps only s2/r1 and s3/r1 remain. For a life that ran to its
    // end the dump count plays no part: the one candidate is the state after all five writes.
    const KillCase cases[] = {
        {"killed before the first dump's saves", 0, false, "s0", "r0", 0},
        {"no save can come before the dump that precedes it", 0, false, "s1", "r0", std::nullopt},
        {"the window's first write not made", 1, false, "s0", "r0", 0},
        {"after the first store write", 1, false, "s1", "r0", 1},
        {"after both store writes", 1, false, "s2", "r0", 2},
        {"after the whole window", 1, false, "s2", "r1", 3},
        {"a newer round with an older store is a mixture", 1, false, "s1", "r1", std::nullopt},
        {"a store older than the last dump", 2, false, "s0", "r1", std::nullopt},
        {"a round older than the last dump", 2, false, "s3", "r0", std::nullopt},
        {"the last dump's files", 2, false, "s2", "r1", 3},
        {"a save of the window", 2, false, "s3", "r1", 4},
        {"a save beyond the next dump", 2, false, "s3", "r2", std::nullopt},
        {"a life that ran to its end made every write", 4, true, "s3", "r2", 5},
        {"a life that ran to its end lost none", 4, true, "s3", "r1", std::nullopt},
        {"a store cut short", 1, false, "s", "r0", std::nullopt},
        {"a store gone", 1, false, nullptr, "r0", std::nullopt},
        {"a round gone", 3, false, "s3", nullptr, std::nullopt},
    };
    const SaveHistory history = lifeOfFiveWrites();
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(history.matchingPrefix(c.dumps, c.ranToEnd, files(c.store, c.round)), c.prefix);
    }
}

TEST(SaveHistory, TellsAStopInsideAFrameFromOneBetweenFrames) {
    const SaveHistory history = lifeOfFiveWrites();
    // The loop includes both ends: at 0 there is no write before the stop and at 5 none after it,
    // so neither can split a frame. Only the second and third writes share a frame, 40.
    for (std::size_t prefix = 0; prefix <= history.writeCount(); ++prefix) {
        SCOPED_TRACE(prefix);
        EXPECT_EQ(history.endsInsideAFrame(prefix), prefix == 2);
    }
}

TEST(SaveHistory, AFileNeverWrittenStaysAsTheLifeFoundIt) {
    // The write's dumpsBefore of 0 is below the one dump printed, so the range is 1 to 1 and the
    // starting state is no longer accepted. The frame is left at its default, as nothing here asks
    // about frames.
    const SaveHistory history(files("s0", nullptr), {{STORE_FILE, "s1", 0}});
    EXPECT_EQ(history.stateAfter(1), files("s1", nullptr));
    EXPECT_EQ(history.matchingPrefix(1, false, files("s1", nullptr)), 1u);
    // A file that neither the start nor any write contains makes the states unequal, just as a
    // lost one does.
    EXPECT_EQ(history.matchingPrefix(1, false, files("s1", "r")), std::nullopt);
}

TEST(TemporaryFiles, ARewrittenOrNewTemporaryCountsAndAnUntouchedOneDoesNot) {
    eng::testing::TempDirectory dir;
    dir.write(".settings.json.tmp", "{\"a\"");
    dir.write("settings.json", "{}");
    // This listing is the baseline for both comparisons below. It holds one entry, so the finished
    // settings.json is not taken for a temporary file.
    const std::vector<TemporaryFile> before = temporaryFiles(dir.path());
    ASSERT_EQ(before.size(), 1u);
    EXPECT_TRUE(newTemporaryFiles(before, temporaryFiles(dir.path())).empty());

    // The first write changes the content under a name the baseline already has, the second adds a
    // new name. Comparing names alone would miss the first.
    dir.write(".settings.json.tmp", "{\"a\": tr");
    dir.write(".blockgame.json.tmp", "{");
    const std::vector<TemporaryFile> fresh = newTemporaryFiles(before, temporaryFiles(dir.path()));
    ASSERT_EQ(fresh.size(), 2u);
    // The results are expected in order of name: the blockgame file comes first although it was
    // written last.
    EXPECT_EQ(fresh[0].name, ".blockgame.json.tmp");
    EXPECT_EQ(fresh[1].name, ".settings.json.tmp");
}

// A dump as a restart on the files below prints it.
constexpr const char* RESTORED_DUMP =
    R"({"score":12,"highScore":40,"board":["10000000","00000000","00000000","00000000",)"
    R"("00000000","00000000","00000000","00000033"],)"
    R"("tray":[{"shape":9,"color":4},null,{"shape":1,"color":2}],)"
    R"("store":{"score":12,"highScore":40,"musicMute":true},"log":["=== c++ showBanner"]})";
// These are the same three entries as in the dump's "store" member; the two scores must also agree
// with the dump's own top-level "score" and "highScore".
constexpr const char* STORE_TEXT =
    "{\n  \"highScore\": 40,\n  \"musicMute\": true,\n"
    "  \"score\": 12\n}\n";
// Here preIndex is the tray slot and indexBlock the shape, so slots 0 and 2 hold shapes 9 and 1
// and slot 1 is null in the dump. Each board cell becomes one digit: color 3 at row 7, columns 6
// and 7, gives the last row "00000033". The tray colours of the dump have no counterpart in this
// text.
constexpr const char* ROUND_TEXT =
    R"({"blocks":[{"indexBlock":9,"preIndex":0},{"indexBlock":1,"preIndex":2}],)"
    R"("boards":[{"color":1,"row":0,"column":0},{"color":3,"row":7,"column":6},)"
    R"({"color":3,"row":7,"column":7}]})";

// One change to the dump: the member to replace and the JSON text of its new value.
struct RestoreCase {
    const char* what;
    const char* member;
    const char* value;
};

TEST(RestoredState, FindsEveryWayARestartDiffersFromItsFiles) {
    rapidjson::Document exact;
    exact.Parse(RESTORED_DUMP);
    ASSERT_TRUE(exact.IsObject());
    // The unchanged dump must give no problem at all, or the single problem expected of each case
    // below could not be put down to its change.
    EXPECT_EQ(restoreProblems(exact, files(STORE_TEXT, ROUND_TEXT), "/data"),
              std::vector<std::string>{});

    const RestoreCase cases[] = {
        {"a cell lost", "board",
         R"(["00000000","00000000","00000000","00000000","00000000","00000000","00000000",)"
         R"("00000033"])"},
        {"a tray piece lost", "tray", R"([{"shape":9,"color":4},null,null])"},
        {"another shape", "tray", R"([{"shape":9,"color":4},null,{"shape":2,"color":2}])"},
        {"the score of another moment", "score", "0"},
        {"the best of another moment", "highScore", "39"},
        {"a store entry lost", "store", R"({"score":12,"highScore":40})"},
        {"a store value changed", "store", R"({"score":12,"highScore":40,"musicMute":false})"},
        {"the store complains", "log",
         R"(["KeyValueStore: /data/settings.json: not valid JSON; starting with an empty store"])"},
        {"the round complains", "log", R"(["/data/blockgame.json: \"boards\"[2] ignored"])"},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        rapidjson::Document dump;
        // The dump is parsed afresh for each case so that changes do not pile up.
        dump.Parse(RESTORED_DUMP);
        rapidjson::Document value;
        value.Parse(c.value);
        ASSERT_FALSE(value.HasParseError());
        // A deep copy into the dump's own allocator keeps the dump from pointing into memory that
        // belongs to the other document.
        dump[c.member].CopyFrom(value, dump.GetAllocator());
        // One change must be reported exactly once. A top-level score of 0, for instance, leaves
        // the score in "store" at 12 and so must not raise a second problem there.
        EXPECT_EQ(restoreProblems(dump, files(STORE_TEXT, ROUND_TEXT), "/data").size(), 1u);
    }
}

}  // namespace
