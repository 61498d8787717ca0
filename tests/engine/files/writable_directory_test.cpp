/*
 * Checks where FileUtils puts the player's files and which directories it refuses. Each test
 * points the environment variables or the explicit override into a fresh temporary directory, asks
 * the shared FileUtils for writableDirectory(), then looks at the returned path, the folder on
 * disk or the log. The environment and FileUtils belong to the whole process, so the fixture saves
 * the variables before each test and afterwards restores them and clears the override. Tests about
 * other users depend on the account: root hands a folder to an ordinary user or runs a child as
 * one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "tests/engine/files/ordinary_user.h"
#include "tests/engine/files/temp_directory.h"

namespace eng {
namespace {

using testing::TempDirectory;

// Saves the variables the writable directory depends on and puts them back afterwards.
class WritableDirectory : public ::testing::Test {
  protected:
    // saved[] runs parallel to this list by index, and the loops count to 4, so a variable added
    // here needs both changed as well.
    static constexpr const char* VARIABLES[] = {"TAVOLIN_DATA_DIR", "XDG_DATA_HOME", "HOME",
                                                "TMPDIR"};

    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            const char* value = std::getenv(VARIABLES[i]);
            // nullopt records "was not set", which differs from "set to an empty string"; TearDown
            // unsets the first and writes back the second.
            saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    void TearDown() override {
        for (int i = 0; i < 4; ++i) {
            setVariable(VARIABLES[i], saved[i]);
        }
        // An override outranks the environment, so one left behind would decide the directory for
        // the next test too.
        FileUtils::shared().setWritableDirectory("");
    }
    static void setVariable(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::optional<std::string> saved[4];
    // Destroyed with the fixture, after TearDown, so the folder goes only once FileUtils no longer
    // has it as its override.
    TempDirectory temp;
};

struct DirectoryCase {
    // Null and "" mean different things in these columns: null unsets the variable, "" sets it to
    // an empty value.
    const char* name;
    // Relative to the temporary directory; null leaves it unset (the override: not given).
    const char* given;
    const char* dataDir;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

TEST_F(WritableDirectory, FollowsTheFirstSourceThatNamesOneAndIsCreated) {
    const DirectoryCase cases[] = {
        {"given beats the environment", "given/deep", "env", "xdg", "home", "given/deep/"},
        {"data dir variable", nullptr, "env/a/b", "xdg", "home", "env/a/b/"},
        {"data dir with its slash", nullptr, "env/", "xdg", "home", "env/"},
        {"xdg data home", nullptr, nullptr, "xdg/share", "home", "xdg/share/tavolin/"},
        {"home", nullptr, nullptr, nullptr, "home", "home/.local/share/tavolin/"},
        {"empty xdg data home", nullptr, nullptr, "", "home", "home/.local/share/tavolin/"},
    };
    for (const DirectoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Maps the three states of a column: null gives nullopt (unset), "" stays empty, and
        // "xdg/share" becomes that path under the temporary directory. Without the middle state
        // the "empty xdg data home" row would test a folder instead of an empty value.
        auto underTemp = [&](const char* relative) {
            return relative ? std::optional<std::string>(*relative ? temp.file(relative) : "")
                            : std::nullopt;
        };
        setVariable("TAVOLIN_DATA_DIR", underTemp(c.dataDir));
        setVariable("XDG_DATA_HOME", underTemp(c.xdgDataHome));
        setVariable("HOME", underTemp(c.home));
        // Called for rows without an override too, because otherwise the first row's "given/deep"
        // would win in the rows after it.
        FileUtils::shared().setWritableDirectory(c.given ? temp.file(c.given) : "");

        std::string dir = FileUtils::shared().writableDirectory();
        EXPECT_EQ(dir, temp.file(c.expected));
        // Nothing made these folders beforehand, so writableDirectory() itself has to create them,
        // including missing parents such as home/.local/share.
        EXPECT_TRUE(std::filesystem::is_directory(dir));
    }
}

// The XDG base directory rules say a relative value is to be ignored.
TEST_F(WritableDirectory, RelativeXdgDataHomeIsIgnored) {
    ::unsetenv("TAVOLIN_DATA_DIR");
    ::setenv("XDG_DATA_HOME", "relative/share", 1);
    ::setenv("HOME", temp.file("home").c_str(), 1);
    EXPECT_EQ(FileUtils::shared().writableDirectory(), temp.file("home/.local/share/tavolin/"));
}

unsigned modeOf(const std::string& path) {
    // Zeroed first, so a path that cannot be examined gives mode 0, which matches neither expected
    // mode.
    struct stat status {};
    ::stat(path.c_str(), &status);
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type bits, so a
    // plain 0700 can be compared.
    return status.st_mode & 07777;
}

// Other users must neither read the player's files nor put their own in their place.
TEST_F(WritableDirectory, IsPrivateToTheUser) {
    FileUtils::shared().setWritableDirectory(temp.file("new/data"));
    EXPECT_EQ(FileUtils::shared().writableDirectory(), temp.file("new/data/"));
    EXPECT_EQ(modeOf(temp.file("new/data")), 0700u) << "made private";

    // The mode is set by chmod after creation because the umask would otherwise take part in it.
    // 0755 lets others read but not write, so this folder is accepted, unlike the 01777 one in the
    // next test.
    std::filesystem::create_directories(temp.file("readable"));
    ::chmod(temp.file("readable").c_str(), 0755);
    FileUtils::shared().setWritableDirectory(temp.file("readable"));
    EXPECT_EQ(FileUtils::shared().writableDirectory(), temp.file("readable/"));
    EXPECT_EQ(modeOf(temp.file("readable")), 0755u) << "an existing one keeps its mode";
}

// Another user who can write to the directory, or owns it, can plant links or files there.
TEST_F(WritableDirectory, ASharedOneOrOneThatIsNoDirectoryOrIsAnotherUsersIsRefused) {
    temp.write("plain", "a file");
    std::filesystem::create_directories(temp.file("shared"));
    ::chmod(temp.file("shared").c_str(), 01777);
    // For an ordinary user "/" already belongs to somebody else. Root owns it, so root has to give
    // a folder of its own away instead.
    std::string othersDirectory = "/";
    if (::geteuid() == 0) {
        const std::optional<testing::OrdinaryUser> user = testing::ordinaryUser();
        ASSERT_TRUE(user) << "no user other than root";
        temp.write("prepared/settings.json", "{\"coin\": 99}");
        ::chown(temp.file("prepared").c_str(), user->uid, user->gid);
        othersDirectory = temp.file("prepared");
    }
    for (const std::string& dir : {othersDirectory, temp.file("plain"), temp.file("shared")}) {
        SCOPED_TRACE(dir);
        FileUtils::shared().setWritableDirectory(dir);
        LogCapture log;
        EXPECT_EQ(FileUtils::shared().writableDirectory(), "");
        EXPECT_TRUE(log.contains(dir) && log.contains("nothing is read from disk or saved"));
        // The second call must fail as quietly as it can: with the log emptied, a repeated message
        // would show up as a line.
        log.clear();
        FileUtils::shared().writableDirectory();
        EXPECT_EQ(log.lines(), std::vector<std::string>{}) << "the reason is logged once";
    }
    EXPECT_EQ(temp.read("plain"), "a file");
}

// Without any variable the game once fell back to $TMPDIR/tavolin, which another user can make
// first. Its own home, from the user database, is the user's alone.
TEST_F(WritableDirectory, WithoutVariablesItIsInTheUsersOwnHomeNeverInASharedFolder) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to run as another user: as this one it would make the data "
                        "directory in the real home";
    }
    const std::optional<testing::OrdinaryUser> user = testing::ordinaryUser();
    ASSERT_TRUE(user) << "no user other than root";
    ::chmod(temp.path().c_str(), 0777);
    // The temporary directory is opened to everyone and named by TMPDIR, so a fallback to it would
    // succeed and be noticed; mkdtemp alone leaves it at 0700, closed to the child's user.
    for (const char* name : VARIABLES) {
        ::unsetenv(name);
    }
    ::setenv("TMPDIR", temp.path().c_str(), 1);
    const std::string expected =
        std::string(::getpwuid(user->uid)->pw_dir) + "/.local/share/tavolin/";
    // Only a status comes back, so the child compares the paths itself and prints what it got for
    // the failure message.
    const int status = testing::runAs(*user, [&] {
        const std::string dir = FileUtils::shared().writableDirectory();
        std::fprintf(stderr, "writable directory: '%s'\n", dir.c_str());
        return dir == expected ? 0 : 1;
    });
    if (status == testing::CANNOT_DROP_PRIVILEGES) {
        GTEST_SKIP() << "cannot drop privileges to an ordinary user";
    }
    EXPECT_EQ(status, 0) << "expected '" << expected << "' (the child's output above)";
    EXPECT_FALSE(std::filesystem::exists(temp.file("tavolin"))) << "nothing in the shared folder";
}

}  // namespace
}  // namespace eng
