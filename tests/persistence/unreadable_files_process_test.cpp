// The real game, run as an ordinary user on a player's files that it cannot read: it must play on
// its defaults, say so, tell the player that nothing is saved, and leave both files as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/engine/files/ordinary_user.h"
#include "tests/engine/files/temp_directory.h"

namespace {

using eng::testing::TempDirectory;

// These values differ from what a game without a store shows: a dump with 3 coins instead of 250
// proves the store was not read.
constexpr const char* PLAYED_STORE =
    R"({"coin": 250, "highScore": 9000, "isAgree": true, "isFirstLaunch": false, )"
    R"("isTutorialFinished": true, "nameIsVirifyed": true, "score": 40})";
constexpr const char* PLAYED_ROUND =
    R"({"blocks":[{"indexBlock":5,"preIndex":0}],"boards":[{"color":3,"row":0,"column":1}]})";

// Each line is parsed on its own. Text that is not JSON leaves the document null and is dropped
// with other non-objects, so log lines may mix with dumps. The dumps keep the order in which the
// script made them.
std::vector<rapidjson::Document> dumpsIn(const std::string& output) {
    std::vector<rapidjson::Document> dumps;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        rapidjson::Document dump;
        dump.Parse(line.c_str());
        if (dump.IsObject()) {
            // A rapidjson Document cannot be copied, only moved.
            dumps.push_back(std::move(dump));
        }
    }
    return dumps;
}

// Expects the dump to hold an array of strings under "log"; a fragment matches anywhere within one
// entry, but not across two.
bool logged(const rapidjson::Document& dump, const std::string& fragment) {
    for (const auto& line : dump["log"].GetArray()) {
        if (std::string(line.GetString()).find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The game run as `user` on base/data with `options`, playing base/script into base/output.
int playAs(const eng::testing::OrdinaryUser& user, const TempDirectory& base,
           std::vector<std::string> options) {
    // The program's own name comes first, as argv[0], and the script last, after the caller's
    // options.
    options.insert(options.begin(), {TAVOLIN_HEADLESS, "--data-dir", base.file("data")});
    options.push_back(base.file("script"));
    return eng::testing::runAs(user, [&] {
        // Without O_CREAT the file must already exist and be writable by the user, so each test
        // creates it empty and hands it over first.
        const int out = ::open(base.file("output").c_str(), O_WRONLY | O_TRUNC);
        ::dup2(out, STDOUT_FILENO);
        // The pointers lead into the strings of `options`, which must not change or go away before
        // execv; the list has to end in a null pointer.
        std::vector<char*> argv;
        for (std::string& option : options) {
            argv.push_back(option.data());
        }
        argv.push_back(nullptr);
        ::execv(TAVOLIN_HEADLESS, argv.data());
        // Reached only if execv fails, as a successful one replaces the process and does not
        // return.
        return 127;
    });
}

TEST(UnreadableFiles, TheGameAsAnOrdinaryUserPlaysOnDefaultsAndLeavesBothFilesAsTheyWere) {
    const std::optional<eng::testing::OrdinaryUser> user = eng::testing::ordinaryUser();
    if (!user) {
        GTEST_SKIP() << "no ordinary user to run the game as";
    }
    // Mode 0711 lets the user reach files below by name, though not list or add entries in the
    // base directory itself.
    TempDirectory base;
    ::chmod(base.path().c_str(), 0711);
    base.write("data/settings.json", PLAYED_STORE);
    base.write("data/blockgame.json", PLAYED_ROUND);
    base.write("script", "wait 0.5\ndump\nbot 1\ndump\n");
    base.write("output", "");
    // The user owns the data directory and so could still replace or delete the files in it: mode
    // 0 stops reading and writing, not that. The script stays with its creator, hence its 0644.
    for (const char* name : {"data", "data/settings.json", "data/blockgame.json", "output"}) {
        ::chown(base.file(name).c_str(), user->uid, user->gid);
    }
    ::chmod(base.file("data/settings.json").c_str(), 0);
    ::chmod(base.file("data/blockgame.json").c_str(), 0);
    ::chmod(base.file("script").c_str(), 0644);

    const int status = playAs(*user, base, {"--start", "game", "--seed", "5"});
    if (status == eng::testing::CANNOT_DROP_PRIVILEGES) {
        GTEST_SKIP() << "cannot drop privileges to an ordinary user";
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(base.read("data/settings.json"), PLAYED_STORE) << "the store is left as it was";
    EXPECT_EQ(base.read("data/blockgame.json"), PLAYED_ROUND) << "and so is the round";

    const std::vector<rapidjson::Document> dumps = dumpsIn(base.read("output"));
    // Fatal, because the checks below index into the dumps; the script asks for two.
    ASSERT_EQ(dumps.size(), 2u) << base.read("output");
    EXPECT_EQ(dumps[0]["coins"].GetInt(), 3) << "the game plays on the defaults";
    EXPECT_TRUE(logged(dumps[0], "settings.json: Permission denied"));
    EXPECT_TRUE(logged(dumps[0], "progress is not being saved"));
}

// The device's identifier that cannot be read (no permission, far too long) stays as it is: it
// may be this installation's, and the launch reports of the run use one of their own.
TEST(UnreadableFiles, TheDeviceIdentifierThatCannotBeReadIsKept) {
    const std::optional<eng::testing::OrdinaryUser> user = eng::testing::ordinaryUser();
    if (!user) {
        GTEST_SKIP() << "no ordinary user to run the game as";
    }
    const std::string id = "01234567-89ab-4cde-8f01-23456789abcd\n";
    // The identifier is 36 characters and a newline, so the second file holds 37 + 100000 = 100037
    // bytes. Its mode 0600 lets the owner read it, leaving the length as the only obstacle.
    const std::vector<std::tuple<std::string, std::string, mode_t, std::string>> cases = {
        {"no permission", id, 0, "(Permission denied)"},
        {"far too long", id + std::string(100000, 'x'), 0600,
         "(it holds 100037 bytes, more than the 4096 such a file may hold)"},
    };
    for (const auto& [name, content, mode, problem] : cases) {
        // A new directory for each case keeps one run's files out of the next.
        TempDirectory base;
        ::chmod(base.path().c_str(), 0711);
        base.write("data/device_id.txt", content);
        base.write("script", "wait 5\ndump\n");
        base.write("output", "");
        for (const char* file : {"data", "data/device_id.txt", "output"}) {
            ::chown(base.file(file).c_str(), user->uid, user->gid);
        }
        ::chmod(base.file("data/device_id.txt").c_str(), mode);
        ::chmod(base.file("script").c_str(), 0644);
        const int status = playAs(*user, base, {"--seed", "5", "--stats-base", ""});
        if (status == eng::testing::CANNOT_DROP_PRIVILEGES) {
            // Leaves the whole test, not just this case.
            GTEST_SKIP() << "cannot drop privileges to an ordinary user";
        }
        EXPECT_EQ(status, 0) << name;
        EXPECT_EQ(base.read("data/device_id.txt"), content) << name;
        const std::vector<rapidjson::Document> dumps = dumpsIn(base.read("output"));
        ASSERT_EQ(dumps.size(), 1u) << name << ": " << base.read("output");
        EXPECT_TRUE(logged(dumps[0], "device_id.txt cannot be read " + problem +
                                         "; it is kept, and an identifier for this run only is "
                                         "used"))
            << name;
        // The start of the stored identifier is enough to show that it was used after all.
        EXPECT_FALSE(logged(dumps[0], "virtual_device_id=01234567-89ab")) << name;
    }
}

}  // namespace
