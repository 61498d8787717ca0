/*
 * Checks the three answers of readStoredFile: absent, read, or unreadable with a problem text. A
 * table covers what can lie at a path, from nothing at all to a pipe, and compares the content or
 * the problem. The last test takes away first the free descriptors and then the permission to open
 * the file. The second part needs a user whom permissions bind, so it runs in a child process and
 * is skipped when there is no such user.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/files/file_utils.h"
#include "tests/engine/files/no_free_descriptor.h"
#include "tests/engine/files/ordinary_user.h"
#include "tests/engine/files/temp_directory.h"

namespace eng {
namespace {

using testing::TempDirectory;

// Kept small so that the rows can sit exactly on the boundary: 16 bytes are read, 17 are refused.
constexpr std::size_t LIMIT = 16;

struct StoredFileCase {
    const char* name;
    // Makes what lies at "stored" in the directory.
    std::function<void(const TempDirectory&)> prepare;
    StoredFileState state;
    // The content read, or a part of the problem.
    std::string expected;
    // Replaced only by the row that looks below a plain file, where the system reports ENOTDIR and
    // not ENOENT, so the answer is unreadable and not absent.
    const char* path = "stored";
};

// Only "nothing there" is a fresh installation; everything else that cannot be read whole must
// be told apart from it, or the caller would write its defaults over the player's file.
TEST(StoredFile, NothingThereIsAbsentAndAnythingThatCannotBeReadWholeIsUnreadable) {
    const StoredFileCase cases[] = {
        {"nothing", [](const TempDirectory&) {}, STORED_FILE_ABSENT, ""},
        {"a link to nothing",
         [](const TempDirectory& dir) {
             ::symlink(dir.file("gone").c_str(), dir.file("stored").c_str());
         },
         STORED_FILE_ABSENT, ""},
        {"a file at the limit",
         [](const TempDirectory& dir) { dir.write("stored", std::string(LIMIT, 'a')); },
         STORED_FILE_READ, std::string(LIMIT, 'a')},
        {"an empty file", [](const TempDirectory& dir) { dir.write("stored", ""); },
         STORED_FILE_READ, ""},
        {"one byte beyond the limit",
         [](const TempDirectory& dir) { dir.write("stored", std::string(LIMIT + 1, 'a')); },
         STORED_FILE_UNREADABLE, "17 bytes"},
        {"a directory",
         [](const TempDirectory& dir) { std::filesystem::create_directories(dir.file("stored")); },
         STORED_FILE_UNREADABLE, "not a regular file"},
        // Opened without waiting for a writer, so the read cannot hang the game.
        {"a pipe", [](const TempDirectory& dir) { ::mkfifo(dir.file("stored").c_str(), 0600); },
         STORED_FILE_UNREADABLE, "not a regular file"},
        {"below a file", [](const TempDirectory& dir) { dir.write("plain", "x"); },
         STORED_FILE_UNREADABLE, "Not a directory", "plain/stored"},
    };
    for (const StoredFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        c.prepare(dir);
        const std::string path = dir.file(c.path);
        const StoredFile file = FileUtils::shared().readStoredFile(path, LIMIT);
        EXPECT_EQ(file.state, c.state);
        // The problem is matched by a part of its text. In the other two states the content is
        // compared whole, so an absent file must also come with empty content.
        if (c.state == STORED_FILE_UNREADABLE) {
            EXPECT_NE(file.problem.find(c.expected), std::string::npos) << file.problem;
        } else {
            EXPECT_EQ(file.content, c.expected);
        }
    }
}

TEST(StoredFile, AFileTheProcessMayNotOpenNowIsUnreadable) {
    TempDirectory dir;
    dir.write("stored", "kept");
    {
        // The block ends the limit early, because the user lookup that follows may itself need to
        // open files.
        testing::NoFreeDescriptor noneFree;
        const StoredFile file = FileUtils::shared().readStoredFile(dir.file("stored"), LIMIT);
        EXPECT_EQ(file.state, STORED_FILE_UNREADABLE);
        EXPECT_EQ(file.problem, "Too many open files");
    }

    const std::optional<testing::OrdinaryUser> user = testing::ordinaryUser();
    if (!user) {
        GTEST_SKIP() << "no ordinary user to read as";
    }
    ::chown(dir.path().c_str(), user->uid, user->gid);
    ::chown(dir.file("stored").c_str(), user->uid, user->gid);
    ::chmod(dir.file("stored").c_str(), 0);
    // The directory and the file now belong to this user, so the file's mode 0 is what denies the
    // open, even to its owner. A failed expectation in the child would not reach the parent's test
    // result, so the outcome travels as exit status 0 or 1, and the problem goes to stderr.
    const int status = testing::runAs(*user, [&dir] {
        const StoredFile file = FileUtils::shared().readStoredFile(dir.file("stored"), LIMIT);
        std::fprintf(stderr, "%s\n", file.problem.c_str());
        return file.state == STORED_FILE_UNREADABLE && file.problem == "Permission denied" ? 0 : 1;
    });
    if (status == testing::CANNOT_DROP_PRIVILEGES) {
        GTEST_SKIP() << "cannot drop privileges to an ordinary user";
    }
    EXPECT_EQ(status, 0)
        << "a file without permission reads as unreadable (the child's output above)";
}

}  // namespace
}  // namespace eng
