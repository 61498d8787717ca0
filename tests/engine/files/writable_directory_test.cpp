#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/files/file_utils.h"
#include "tests/engine/files/temp_directory.h"

namespace eng {
namespace {

using testing::TempDirectory;

// Saves the variables the writable directory depends on and puts them back afterwards.
class WritableDirectory : public ::testing::Test {
  protected:
    static constexpr const char* VARIABLES[] = {"TAVOLIN_DATA_DIR", "XDG_DATA_HOME", "HOME"};

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(VARIABLES[i]);
            saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            setVariable(VARIABLES[i], saved[i]);
        }
        FileUtils::shared().setWritableDirectory("");
    }
    static void setVariable(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::optional<std::string> saved[3];
    TempDirectory temp;
};

struct DirectoryCase {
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
        auto underTemp = [&](const char* relative) {
            return relative ? std::optional<std::string>(*relative ? temp.file(relative) : "")
                            : std::nullopt;
        };
        setVariable("TAVOLIN_DATA_DIR", underTemp(c.dataDir));
        setVariable("XDG_DATA_HOME", underTemp(c.xdgDataHome));
        setVariable("HOME", underTemp(c.home));
        FileUtils::shared().setWritableDirectory(c.given ? temp.file(c.given) : "");

        std::string dir = FileUtils::shared().writableDirectory();
        EXPECT_EQ(dir, temp.file(c.expected));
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

}  // namespace
}  // namespace eng
