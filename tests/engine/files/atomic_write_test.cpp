/*
 * Checks that an atomic write either replaces the whole target or leaves the previous state as it
 * was. The first tests follow successful writes, a leftover temporary file and the write observer.
 * The last runs a table of failures: each row prepares a fresh directory, the test records the
 * folder's listing and the target's content, tries the write, and compares both again. FileUtils
 * is a shared instance and the file-size limit belongs to the process, so whatever a test changes
 * there has to be put back.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "tests/engine/files/temp_directory.h"

namespace eng {
namespace {

using testing::TempDirectory;

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporary) {
    TempDirectory dir;
    const std::string target = dir.file("settings.json");
    // The contents go from long to short, binary and empty, so a tail left from a longer version
    // would show. The explicit length 8 is needed because the third begins with a zero byte, at
    // which a plain C string would end.
    for (const std::string& content :
         {std::string("{\"first\": true, \"padding\": \"a much longer first version\"}"),
          std::string("{}"), std::string("\0binary\xff", 8), std::string()}) {
        ASSERT_TRUE(FileUtils::shared().writeFileAtomically(target, content));
        EXPECT_EQ(dir.read("settings.json"), content);
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"settings.json"});
    }
}

TEST(AtomicWrite, TemporaryLeftByACrashIsTakenOverByTheNextWrite) {
    TempDirectory dir;
    const std::string target = dir.file("blockgame.json");
    ASSERT_TRUE(FileUtils::shared().writeFileAtomically(target, "old"));
    // What a process killed between writing and renaming leaves behind.
    {
        // The name is the target's with a dot in front and ".tmp" behind. The final listing holds
        // only if the next write reuses or removes this very file.
        std::FILE* stray = std::fopen(dir.file(".blockgame.json.tmp").c_str(), "w");
        ASSERT_NE(stray, nullptr);
        std::fputs("half a sa", stray);
        std::fclose(stray);
    }
    EXPECT_EQ(dir.read("blockgame.json"), "old");
    ASSERT_TRUE(FileUtils::shared().writeFileAtomically(target, "new"));
    EXPECT_EQ(dir.read("blockgame.json"), "new");
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"blockgame.json"});
}

TEST(AtomicWrite, ObserverHearsOnlyTheWritesThatSucceeded) {
    TempDirectory dir;
    std::vector<std::string> heard;
    FileUtils::shared().setWriteObserver(
        [&heard](const std::string& path) { heard.push_back(path); });
    const std::string good = dir.file("settings.json");
    const std::string bad = dir.file("missing/settings.json");
    LogCapture quiet;
    EXPECT_TRUE(FileUtils::shared().writeFileAtomically(good, "{}"));
    EXPECT_FALSE(FileUtils::shared().writeFileAtomically(bad, "{}"));
    EXPECT_TRUE(FileUtils::shared().writeFileAtomically(good, "{\"a\":1}"));
    // The observer holds a reference to the local vector, so it must be removed before the test
    // ends; the write that follows shows that removal works.
    FileUtils::shared().setWriteObserver(nullptr);
    EXPECT_TRUE(FileUtils::shared().writeFileAtomically(good, "{}"));
    // Of the four writes, the first and third count: the second failed and the fourth came after
    // the observer was removed.
    EXPECT_EQ(heard, (std::vector<std::string>{good, good}));
}

// Puts the file-size limit back and stops the signal that exceeding it raises.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. When it is ignored, a write beyond the limit fails
        // with EFBIG and the code under test can handle it.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // Only the soft limit is lowered; the hard limit stays, so that the destructor may raise
        // the soft one again without privileges.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

struct FailureCase {
    const char* name;
    // Prepares the directory and returns the target path.
    std::function<std::string(const TempDirectory&)> prepare;
    // Runs around the write; the default runs it as it is.
    std::function<bool(const std::function<bool()>&)> around = [](auto write) { return write(); };
};

TEST(AtomicWrite, FailureLogsAndLeavesTheOldStateWhole) {
    const bool root = ::geteuid() == 0;
    const FailureCase cases[] = {
        {"missing directory",
         [](const TempDirectory& dir) { return dir.file("missing/settings.json"); }},
        {"target is a directory",
         [](const TempDirectory& dir) {
             // The path makes settings.json a folder with something in it, which a rename cannot
             // replace with a file.
             dir.write("settings.json/inside", "kept");
             return dir.file("settings.json");
         }},
        {"folder is a file",
         [](const TempDirectory& dir) {
             dir.write("plain", "kept");
             return dir.file("plain/settings.json");
         }},
        {"disk refuses the bytes",
         [](const TempDirectory& dir) {
             dir.write("settings.json", "old content");
             return dir.file("settings.json");
         },
         [](auto write) {
             // The limit lasts only for the write: the 11 bytes of old content were stored before
             // it, and the checks run after it is lifted. The new content of 4096 bytes cannot fit
             // in 4.
             FileSizeLimit limit(4);
             return write();
         }},
        {"read-only directory",
         [root](const TempDirectory& dir) {
             dir.write("ro/settings.json", "old content");
             // Permissions do not stop the superuser; the row then checks nothing new.
             if (!root) {
                 ::chmod(dir.file("ro").c_str(), 0555);
             }
             return dir.file("ro/settings.json");
         }},
    };
    const std::string bytes(4096, 'n');
    for (const FailureCase& c : cases) {
        if (root && std::string_view(c.name) == "read-only directory") {
            continue;
        }
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        const std::string target = c.prepare(dir);
        const std::string folder = std::filesystem::path(target).parent_path().string();
        // The snapshot comes after the preparation, so that it describes the state which the
        // failed write must leave.
        const auto before = TempDirectory::listingOf(folder);
        const std::string oldContent = TempDirectory::contentOf(target);

        LogCapture log;
        // The chmod after the write gives a read-only folder its permissions back, so that its
        // entries can be removed again.
        bool written =
            c.around([&] { return FileUtils::shared().writeFileAtomically(target, bytes); });
        ::chmod(folder.c_str(), 0755);

        EXPECT_FALSE(written);
        EXPECT_TRUE(log.contains(target)) << "the log line names the file";
        EXPECT_EQ(TempDirectory::contentOf(target), oldContent);
        EXPECT_EQ(TempDirectory::listingOf(folder), before) << "no temporary left";
    }
}

}  // namespace
}  // namespace eng
