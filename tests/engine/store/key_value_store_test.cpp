/*
 * Checks how the shared KeyValueStore keeps integers and booleans in settings.json: which value a
 * read gives, when the file is written, and what happens with a damaged or unreadable file. The
 * fixture points FileUtils at a temporary directory and then reloads, so the process-wide store
 * starts from that directory. Tests change the store through its setters, call reload() to drop
 * what is in memory and read the file again as a new launch would, and compare entries, log lines
 * or the raw file. The store and FileUtils are shared by the whole process, so a directory or
 * write observer set by one test stays until it is replaced.
 */
#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "tests/engine/files/no_free_descriptor.h"
#include "tests/engine/files/ordinary_user.h"
#include "tests/engine/files/temp_directory.h"

namespace eng {
namespace {

using testing::TempDirectory;
using Entries = KeyValueStore::Entries;

class Store : public ::testing::Test {
  protected:
    // The directory has to be set first, because reload() reads from whichever one FileUtils names
    // at that moment. The reload also drops the entries the previous test left in the shared
    // store.
    void SetUp() override {
        FileUtils::shared().setWritableDirectory(dir.path());
        store.reload();
    }
    // Runs before the fixture's members are destroyed, so FileUtils no longer names dir once that
    // object is gone.
    void TearDown() override { FileUtils::shared().setWritableDirectory(""); }

    // Replaces the file and reads it as a new process would.
    void restartWith(std::string_view content) {
        dir.write("settings.json", content);
        store.reload();
    }

    TempDirectory dir;
    // The process-wide instance, not one store per test; the reload in SetUp is what separates the
    // tests.
    KeyValueStore& store = KeyValueStore::shared();
};

TEST_F(Store, LivesInTheWritableDirectory) {
    EXPECT_EQ(store.filePath(), dir.file("settings.json"));
}

// An empty stored means that the key is absent, which keeps that case apart from a stored 0.
struct IntCase {
    const char* name;
    std::optional<std::int32_t> stored;
    std::int32_t defaultValue;
    std::int32_t expected;
};

// A stored value must win over the default even when it looks like "nothing" (0, false).
TEST_F(Store, DefaultOnlyForAnAbsentKey) {
    const IntCase ints[] = {
        {"absent", std::nullopt, 3, 3},
        {"zero", 0, 3, 0},
        {"negative", -5, 3, -5},
        {"smallest", INT32_MIN, 3, INT32_MIN},
        {"largest", INT32_MAX, 3, INT32_MAX},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.name);
        // The rows share one key, so what the previous row stored is taken out first; otherwise a
        // row for an absent key would read it.
        store.remove("coin");
        if (c.stored) {
            store.setInt("coin", *c.stored);
        }
        EXPECT_EQ(store.getInt("coin", c.defaultValue), c.expected);
        // The read above is answered from memory. After the reload the same answer has to come
        // from the file.
        store.reload();
        EXPECT_EQ(store.getInt("coin", c.defaultValue), c.expected) << "after a restart";
        EXPECT_EQ(store.has("coin"), c.stored.has_value());
    }
    for (std::optional<bool> stored :
         {std::optional<bool>(), std::optional(false), std::optional(true)}) {
        SCOPED_TRACE(stored ? (*stored ? "true" : "false") : "absent");
        store.remove("isFirstLaunch");
        if (stored) {
            store.setBool("isFirstLaunch", *stored);
        }
        store.reload();
        // Both defaults are tried because one alone can hide a lost value: with false stored, a
        // read with the default false passes even if nothing was kept.
        EXPECT_EQ(store.getBool("isFirstLaunch", true), stored.value_or(true));
        EXPECT_EQ(store.getBool("isFirstLaunch", false), stored.value_or(false));
    }
}

TEST_F(Store, EverySetIsOnDiskAtOnceAsAJsonObject) {
    store.setInt("highScore", 1234);
    store.setBool("isAgree", true);
    store.setInt("coin", 0);

    // Read the file independently of the store, without a reload.
    rapidjson::Document file;
    // Parse copies strings into the document, so the temporary text from dir.read may go away
    // after this line.
    file.Parse(dir.read("settings.json").c_str());
    ASSERT_TRUE(file.IsObject());
    EXPECT_EQ(file.MemberCount(), 3u);
    EXPECT_EQ(file["highScore"].GetInt(), 1234);
    EXPECT_TRUE(file["isAgree"].IsBool() && file["isAgree"].GetBool());
    // Zero has to be written as a number, neither left out nor turned into false.
    EXPECT_TRUE(file["coin"].IsInt() && file["coin"].GetInt() == 0);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"settings.json"}) << "no temporary left";

    store.remove("isAgree");
    store.reload();
    EXPECT_EQ(store.entries(), (Entries{{"coin", 0}, {"highScore", 1234}}));
}

// The child ends with _exit, skipping every destructor and exit handler: what the parent reads
// is what reached the file while the child ran.
TEST_F(Store, ANewProcessSeesWhatAnEndedOneWrote) {
    store.setInt("coin", 3);
    // The child starts with a copy of the store, coin 3 included, and writes to the same path as
    // the parent.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child has to leave inside this block; falling through would carry on with the test run
    // in a second process. Nothing is called after its two sets, so each must reach the file by
    // itself.
    if (child == 0) {
        KeyValueStore::shared().setInt("coin", 9);
        KeyValueStore::shared().setBool("isTutorialFinished", true);
        ::_exit(0);
    }
    int status = 0;
    // Waiting comes before the reload, so both of the child's writes are finished when the file is
    // read. WIFEXITED is false if a signal ended the child.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(store.getInt("coin", 3), 3) << "memory is not shared with the child";
    store.reload();
    EXPECT_EQ(store.entries(), (Entries{{"coin", 9}, {"isTutorialFinished", true}}));
}

TEST_F(Store, ReadingTheOtherTypeLogsAndGivesTheDefault) {
    store.setInt("coin", 1);
    store.setBool("musicMute", false);
    LogCapture log;
    EXPECT_TRUE(store.getBool("coin", true));
    EXPECT_TRUE(log.contains("\"coin\""));
    log.clear();
    // 7 cannot come from converting the stored false, which would give 0.
    EXPECT_EQ(store.getInt("musicMute", 7), 7);
    EXPECT_TRUE(log.contains("\"musicMute\""));
    EXPECT_EQ(store.getInt("coin", 0), 1) << "the stored value is untouched";
}

TEST_F(Store, EntriesComeSortedByKeyWithTheirTypes) {
    store.setInt("totalScore", 10);
    store.setBool("effectMute", true);
    store.setInt("highScoreCount", 2);
    // A second set replaces the value, so three entries are expected, not four. The keys went in
    // out of order, which gives the sorting something to do.
    store.setInt("totalScore", 11);
    EXPECT_EQ(store.entries(),
              (Entries{{"effectMute", true}, {"highScoreCount", 2}, {"totalScore", 11}}));
    EXPECT_EQ(store.entries().begin()->first, "effectMute");
}

// The entries in expected are those that survive the load; logFragment must appear in the single
// line logged for the file.
struct BadFileCase {
    const char* name;
    const char* content;
    Entries expected;
    const char* logFragment;
};

TEST_F(Store, BadFilesGiveOneLogLineAndWhatIsUsable) {
    // A syntax error anywhere loses the whole file, even a good "coin" in front of it. In a
    // well-formed object only the unusable values are dropped: 3000000000 is a valid JSON number
    // but exceeds the largest 32-bit integer, 2147483647.
    const BadFileCase cases[] = {
        {"empty", "", {}, "not valid JSON"},
        {"truncated", "{\"coin\": 5, \"highSc", {}, "not valid JSON"},
        {"not json", "coin=5", {}, "not valid JSON"},
        {"trailing garbage", "{\"coin\": 5} x", {}, "not valid JSON"},
        {"array root", "[1, 2]", {}, "does not hold a JSON object"},
        {"number root", "42", {}, "does not hold a JSON object"},
        {"values of other types",
         "{\"coin\": 5, \"name\": \"x\", \"ratio\": 1.5, \"big\": 3000000000, \"on\": true, "
         "\"none\": null, \"list\": [1]}",
         {{"coin", 5}, {"on", true}},
         "\"name\", \"ratio\", \"big\", \"none\", \"list\""},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        restartWith(c.content);
        EXPECT_EQ(store.entries(), c.expected);
        EXPECT_EQ(store.getInt("coin", 3), c.expected.contains("coin") ? 5 : 3);
        // One line per file, not per value: the last row has five bad values and still logs once.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(dir.file("settings.json"))) << "names the file";
        EXPECT_TRUE(log.contains(c.logFragment));
        EXPECT_EQ(dir.read("settings.json"), c.content) << "reading does not overwrite";

        // Reading left the bad text in place; this set replaces it. For the last row the reload
        // then finds coin 5, highScore 1 and on true.
        store.setInt("highScore", 1);
        store.reload();
        Entries afterSet = c.expected;
        afterSet["highScore"] = 1;
        EXPECT_EQ(store.entries(), afterSet) << "the next set writes a good file";
    }
}

// A directory that is not empty at the temporary's name: nothing can be written.
void blockWrites(const TempDirectory& dir) {
    // The store writes to this name before renaming it over settings.json. A directory cannot be
    // opened for writing as a file, and the entry inside keeps a plain remove from clearing it.
    // This stops root too, which permission bits would not.
    std::filesystem::create_directories(dir.file(".settings.json.tmp/blocked"));
}

// The values differ from the defaults 3 and true used below, so a default cannot be mistaken for a
// value that was read.
const char* const PLAYED_STORE = "{\"coin\": 250, \"highScore\": 9000, \"isFirstLaunch\": false}";

// What a launch on a file that cannot be read must do: run on the defaults, say so naming the
// file, and keep every later change in memory. "" when it does, else what went wrong.
std::string launchOnAnUnreadableFile(const std::string& path, const std::function<void()>& load) {
    // Problems are gathered as text instead of through EXPECT, because one caller runs this
    // through runAs and gets only an int back.
    KeyValueStore& store = KeyValueStore::shared();
    LogCapture log;
    // The caller supplies the load so that it can wrap the reload in a condition of its own. The
    // capture is already open, so it sees what the load logs.
    load();
    std::string wrong;
    if (store.getInt("coin", 3) != 3 || store.getBool("isFirstLaunch", true) != true) {
        wrong += "the store does not run on the defaults; ";
    }
    if (!log.contains(path) || !log.contains("cannot read")) {
        wrong += "no log line names the file; ";
    }
    // 4 is neither the default 3 nor the 250 in the file, so reading it back shows that it came
    // from memory.
    store.setInt("coin", 4);
    store.setBool("isFirstLaunch", false);
    if (store.getInt("coin", 3) != 4) {
        wrong += "a change is not kept in memory; ";
    }
    if (!store.hasUnsavedChanges()) {
        wrong += "the change passes for saved; ";
    }
    return wrong;
}

// A plain launch is for content the store cannot read under any conditions. The other two make a
// good file unreadable just for the time of the launch, so the same file must load once they are
// over.
enum Launch { LAUNCH_PLAIN, LAUNCH_AS_ORDINARY_USER, LAUNCH_WITHOUT_A_FREE_DESCRIPTOR };

struct UnreadableCase {
    const char* name;
    // What settings.json holds; a directory when null.
    const char* content;
    Launch launch;
};

// Builds well-formed JSON with "coin" last, so it is the bulk and not the syntax that the store is
// expected to turn down. The longest entry, "unknown999999": 1 with its comma and space, is 20
// characters: it fits the buffer, and a million of them fit the reserved 20,000,000.
std::string aMillionUnknownKeys() {
    std::string text = "{";
    text.reserve(20'000'000);
    char entry[32];
    for (int i = 0; i < 1000000; ++i) {
        // Both arguments are evaluated before append runs, so the buffer is already filled when it
        // is copied.
        text.append(entry,
                    std::size_t(std::snprintf(entry, sizeof entry, "\"unknown%d\": 1, ", i)));
    }
    return text + "\"coin\": 250}";
}

// A file that is there but cannot be read is not a fresh installation: replacing it with the
// defaults would lose the player's coins and best score for good.
TEST_F(Store, AFileThatCannotBeReadIsLeftAsItIsAndTheStoreRunsOnDefaults) {
    // Has to outlive the table below, which keeps only a pointer to its text.
    const std::string huge = aMillionUnknownKeys();
    const UnreadableCase cases[] = {
        {"no permission, as an ordinary user", PLAYED_STORE, LAUNCH_AS_ORDINARY_USER},
        {"too many open files", PLAYED_STORE, LAUNCH_WITHOUT_A_FREE_DESCRIPTOR},
        {"not a regular file", nullptr, LAUNCH_PLAIN},
        {"a million unknown keys", huge.c_str(), LAUNCH_PLAIN},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own directory, so the listing check cannot trip over another case's
        // files. The store is not reloaded here: that has to happen inside the launch, under the
        // case's condition.
        TempDirectory data;
        FileUtils::shared().setWritableDirectory(data.path());
        const std::string file = data.file("settings.json");
        if (c.content) {
            data.write("settings.json", c.content);
        } else {
            std::filesystem::create_directories(file + "/kept");
        }
        // Taken before the mode is set to 0, while the file can still be read.
        const std::string before = TempDirectory::contentOf(file);
        auto reload = [] { KeyValueStore::shared().reload(); };

        std::string wrong;
        const auto start = std::chrono::steady_clock::now();
        if (c.launch == LAUNCH_PLAIN) {
            wrong = launchOnAnUnreadableFile(file, reload);
        } else if (c.launch == LAUNCH_WITHOUT_A_FREE_DESCRIPTOR) {
            // Descriptors are short only during the reload. They are free again when the launch
            // sets its values, so a write would be possible then and the store has to hold back by
            // itself.
            wrong = launchOnAnUnreadableFile(file, [] {
                testing::NoFreeDescriptor noneFree;
                KeyValueStore::shared().reload();
            });
        } else {
            // Root can read a file whatever its mode, so this case needs another user. That user
            // is given the directory as well: a rename over the file would succeed, and only the
            // store's restraint protects it.
            const std::optional<testing::OrdinaryUser> user = testing::ordinaryUser();
            if (!user) {
                // Printed instead of using GTEST_SKIP, which would return from the test and drop
                // the remaining cases.
                std::printf("[  SKIPPED ] %s: no ordinary user to run as\n", c.name);
                continue;
            }
            ::chown(data.path().c_str(), user->uid, user->gid);
            ::chown(file.c_str(), user->uid, user->gid);
            ::chmod(file.c_str(), 0);
            // Just the int comes back, 0 for a right launch and 1 for a wrong one, so the details
            // go to stderr.
            const int status = testing::runAs(*user, [&] {
                const std::string childWrong = launchOnAnUnreadableFile(file, reload);
                std::fprintf(stderr, "%s\n", childWrong.c_str());
                return childWrong.empty() ? 0 : 1;
            });
            ::chmod(file.c_str(), 0644);
            ::chown(data.path().c_str(), ::geteuid(), ::getegid());
            // Checked after the mode is put back, so a skipped case does not leave an unreadable
            // file behind. Failing to change user says nothing about the store, hence a skip and
            // not a failure.
            if (status == testing::CANNOT_DROP_PRIVILEGES) {
                std::printf("[  SKIPPED ] %s: cannot drop privileges to an ordinary user\n",
                            c.name);
                continue;
            }
            wrong = status == 0 ? "" : "the ordinary user's launch went wrong (its output above)";
        }
        // Well under a second even on a loaded machine; reading such files took seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_EQ(wrong, "");
        EXPECT_EQ(TempDirectory::contentOf(file), before) << "the file is left as it was";
        EXPECT_EQ(data.listing(), std::vector<std::string>{"settings.json"}) << "nothing written";
        if (c.launch != LAUNCH_PLAIN) {
            // The condition is over by now, so the file has to load: 250 is its own value, not the
            // 4 set during the launch.
            store.reload();
            EXPECT_EQ(store.getInt("coin", 3), 250) << "a launch that can read it finds it whole";
        }
    }
}

TEST_F(Store, ManyBadEntriesAreNamedEightAtMost) {
    std::string text = "{\"coin\": 5";
    for (int i = 0; i < 1000; ++i) {
        text += ", \"text" + std::to_string(i) + "\": \"x\"";
    }
    LogCapture log;
    restartWith(text + "}");
    EXPECT_EQ(store.entries(), (Entries{{"coin", 5}}));
    ASSERT_EQ(log.lines().size(), 1u);
    // "text0" to "text7" fill the eight places, and the other 1000 - 8 = 992 are only counted.
    EXPECT_NE(log.lines()[0].find("\"text7\" and 992 more"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(log.lines()[0].find("\"text8\""), std::string::npos) << log.lines()[0];
}

TEST_F(Store, AFailedWriteKeepsTheValueInMemoryAndLogs) {
    blockWrites(dir);
    LogCapture log;
    store.setInt("coin", 4);
    EXPECT_TRUE(log.contains("in memory only"));
    EXPECT_EQ(store.getInt("coin", 3), 4);
}

// Each write is a rename and two flushes to disk, so the store writes only what changes, and a
// batch writes once when the outermost one closes.
TEST_F(Store, WritesOnlyChangesAndABatchOnce) {
    int writes = 0;
    // The lambda refers to a local, so the observer is taken off before the test ends; the shared
    // FileUtils would otherwise call into a dead variable.
    FileUtils::shared().setWriteObserver([&](const std::string&) { ++writes; });
    store.setInt("score", 5);
    store.setInt("score", 5);
    // The key was absent, so storing false is a change even though a read with the default false
    // would look the same. With the first score that makes two writes.
    store.setBool("isAgree", false);
    store.setBool("isAgree", false);
    store.remove("absent");
    EXPECT_EQ(writes, 2) << "a set of the value held, or a remove of nothing, wrote";
    {
        // Three changes follow, two of them in the inner batch, and together they add one write: 2
        // becomes 3.
        KeyValueStore::Batch outer;
        store.setInt("score", 6);
        {
            KeyValueStore::Batch inner;
            store.setInt("totalScore", 6);
            store.remove("isAgree");
        }
        EXPECT_EQ(writes, 2) << "an inner batch wrote before the outer one closed";
        EXPECT_EQ(store.getInt("score", 0), 6) << "a reader inside the batch missed its change";
    }
    EXPECT_EQ(writes, 3);
    {
        KeyValueStore::Batch unchanged;
        store.setInt("score", 6);
    }
    EXPECT_EQ(writes, 3) << "a batch without a change wrote";
    FileUtils::shared().setWriteObserver(nullptr);

    store.reload();
    EXPECT_EQ(store.entries(), (Entries{{"score", 6}, {"totalScore", 6}}));
}

// A value that never reached the file is written by the next set, even of the same value.
TEST_F(Store, AFailedWriteIsRetriedBySettingTheSameValue) {
    blockWrites(dir);
    store.setInt("coin", 4);
    std::filesystem::remove_all(dir.file(".settings.json.tmp"));
    // Memory already holds 4, so comparing with memory alone would skip this write; the change
    // still unsaved has to force it. Without it the reload would find no file and give 3.
    store.setInt("coin", 4);
    store.reload();
    EXPECT_EQ(store.getInt("coin", 3), 4);
}

TEST_F(Store, ReloadFollowsANewWritableDirectory) {
    store.setInt("coin", 1);
    TempDirectory other;
    FileUtils::shared().setWritableDirectory(other.path());
    store.reload();
    EXPECT_FALSE(store.has("coin"));
    store.setInt("coin", 2);
    EXPECT_EQ(store.filePath(), other.file("settings.json"));
    // Going back to the first directory shows that the set of 2 went only to the other file: coin
    // is still 1 here.
    FileUtils::shared().setWritableDirectory(dir.path());
    store.reload();
    EXPECT_EQ(store.getInt("coin", 0), 1);
}

}  // namespace
}  // namespace eng
