/*
 * Checks the desktop host from two sides: the device identifier it keeps in a file, and the calls
 * it answers through its method table. DesktopHostTest gives each test a temporary writable
 * directory and captures the log, so a host starts with only the files that test put there. A new
 * DesktopHost over the same directory stands for a later run, and a new directory for another
 * installation. DesktopHostCallsTest adds services that record their use; hosts built without them
 * must answer too.
 */
#include "engine/backend/desktop/desktop_host.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"

namespace {

namespace fs = std::filesystem;
using eng::DesktopHost;
using eng::HostValue;

// Lower-case hex only, with 4 opening the third group and 8, 9, a or b the fourth. It is used with
// regex_match, so extra text on either side fails.
const std::regex UUID_V4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // directory's real name is in pattern only after the call.
        std::string pattern = (fs::temp_directory_path() / "desktop_host_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        useDirectory(dir);
    }
    void TearDown() override {
        eng::FileUtils::shared().setWritableDirectory("");
        fs::remove_all(dir);
    }

    // Changes where hosts keep their files from now on, but not dir, so idFile() goes on naming
    // the file in the test's first directory.
    void useDirectory(const fs::path& path) {
        eng::FileUtils::shared().setWritableDirectory(path.string() + "/");
    }
    fs::path idFile() const { return dir / DesktopHost::DEVICE_ID_FILE; }

    fs::path dir;
    eng::LogCapture log;
};

TEST_F(DesktopHostTest, DeviceIdIsRandomMadeOnceAndKeptForTheInstallation) {
    std::string first = DesktopHost({}).deviceId();
    EXPECT_TRUE(std::regex_match(first, UUID_V4)) << first;
    EXPECT_EQ(readWhole(idFile()), first + "\n");
    EXPECT_EQ(DesktopHost({}).deviceId(), first) << "a later run reads the same identifier";

    fs::path other = dir / "other";
    fs::create_directory(other);
    useDirectory(other);
    std::string second = DesktopHost({}).deviceId();
    EXPECT_TRUE(std::regex_match(second, UUID_V4)) << second;
    EXPECT_NE(second, first) << "another installation gets its own identifier";
}

TEST_F(DesktopHostTest, DamagedIdentifierFileIsReplaced) {
    // The near misses are capitals in the first group, a good identifier with more text after it,
    // and 36 bytes, the right length, whose last is a NUL. That one gives std::string its length,
    // as the text would otherwise end after 35 characters.
    const std::string damaged[] = {
        "",
        "not an id",
        "0123ABCD-0000-4000-8000-000000000000",
        "01234567-89ab-4cde-8f01-23456789abcd-and-more",
        std::string("01234567-89ab-4cde-8f01-23456789abc\0", 36),
    };
    for (const std::string& content : damaged) {
        // Truncating drops the good identifier the previous round left, and the temporary stream
        // closes at the end of the statement, so the host meets exactly this content.
        std::ofstream(idFile(), std::ios::binary | std::ios::trunc) << content;
        log.clear();
        std::string id = DesktopHost({}).deviceId();
        EXPECT_TRUE(std::regex_match(id, UUID_V4)) << content;
        EXPECT_EQ(readWhole(idFile()), id + "\n") << content;
        EXPECT_TRUE(log.contains("does not hold a device identifier")) << content;
    }
}

// What cannot be read may be the installation's identifier behind a passing fault, or something
// the player put there: it stays as it is, and the run uses an identifier of its own.
TEST_F(DesktopHostTest, UnreadableOrOversizeIdentifierFileIsKept) {
    // A valid identifier with its newline, 37 bytes, which opens the oversize file. A host that
    // trusted only the start of that file would return it, and the inequality below would catch
    // that.
    const std::string kept = "01234567-89ab-4cde-8f01-23456789abcd\n";
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"a directory", [&] { fs::create_directory(idFile()); }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(idFile().c_str(), 0600), 0); }},
        {"an oversize file",
         [&] { std::ofstream(idFile(), std::ios::binary) << kept << std::string(1 << 20, 'x'); }},
    };
    for (const auto& [name, make] : cases) {
        fs::remove_all(idFile());
        make();
        // Type and size are noted before the host runs. Only a regular file has its size and
        // content compared, because file_size reports an error for a directory and opening the
        // pipe to read would wait for a writer.
        const fs::file_status before = fs::symlink_status(idFile());
        const std::uintmax_t size = fs::is_regular_file(before) ? fs::file_size(idFile()) : 0;
        log.clear();
        DesktopHost host({});
        const std::string id = host.deviceId();
        EXPECT_TRUE(std::regex_match(id, UUID_V4)) << name << ": " << id;
        EXPECT_EQ(host.deviceId(), id) << name;
        EXPECT_NE(id + "\n", kept) << name;
        EXPECT_TRUE(log.contains("cannot be read")) << name;
        EXPECT_TRUE(log.contains("it is kept, and an identifier for this run only is used"))
            << name;
        EXPECT_EQ(fs::symlink_status(idFile()).type(), before.type()) << name;
        if (fs::is_regular_file(before)) {
            EXPECT_EQ(fs::file_size(idFile()), size) << name;
            EXPECT_EQ(readWhole(idFile()).substr(0, kept.size()), kept) << name;
        }
    }
}

TEST_F(DesktopHostTest, IdentifierThatCannotBeWrittenStillHoldsForTheRun) {
    // A directory in the place of the write's temporary file, which is not removed to make room.
    fs::create_directories(dir / (std::string(".") + DesktopHost::DEVICE_ID_FILE + ".tmp") / "in");
    DesktopHost host({});
    std::string id = host.deviceId();
    EXPECT_TRUE(std::regex_match(id, UUID_V4)) << id;
    EXPECT_EQ(host.deviceId(), id);
    EXPECT_TRUE(log.contains("could not be kept"));
}

// Hands the host services that write into the fixture, so a test can read back what was opened or
// copied. The callbacks capture this, so a host built from settings() must not call them after the
// fixture is gone.
class DesktopHostCallsTest : public DesktopHostTest {
  protected:
    eng::DesktopHostSettings settings() {
        eng::DesktopHostSettings s;
        s.services.openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        s.services.setClipboardText = [this](const std::string& text) {
            clipboard.push_back(text);
            return true;
        };
        s.services.vibrate = [this] { ++vibrations; };
        return s;
    }
    // A method is asked for by class, name and JNI signature together: (I)V takes an int and
    // returns nothing, ()Z returns a boolean.
    static eng::HostMethod activity(const char* name, const char* signature) {
        return {DesktopHost::ACTIVITY_CLASS, name, signature};
    }

    std::vector<std::string> opened;
    std::vector<std::string> clipboard;
    int vibrations = 0;
};

TEST_F(DesktopHostCallsTest, AnswersTheGamesQueries) {
    DesktopHost host({});
    std::string version;
    EXPECT_TRUE(host.table().callString(activity("getAppVersionName", "()Ljava/lang/String;"), {},
                                        version));
    EXPECT_EQ(version, eng::projectVersion());
    EXPECT_TRUE(std::regex_match(version, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+"))) << version;

    std::string id;
    EXPECT_TRUE(host.table().callString(activity("getDeviceID", "()Ljava/lang/String;"), {}, id));
    EXPECT_EQ(id, host.deviceId());

    bool ready = false;
    EXPECT_TRUE(host.table().callBool(activity("isAdSdkReady", "()Z"), {}, ready));
    EXPECT_TRUE(ready) << "nothing to wait for, so the loading scene goes on at once";
}

TEST_F(DesktopHostCallsTest, ServicesAreUsedWhereThePlatformHasThem) {
    eng::DesktopHostSettings withAll = settings();
    withAll.ratePageUrl = "https://example.invalid/rate";
    DesktopHost host(withAll);
    const HostValue score[] = {std::int32_t{2048}};
    EXPECT_TRUE(host.table().callVoid(activity("share", "(I)V"), score));
    EXPECT_TRUE(host.table().callVoid(activity("rate", "()V"), {}));
    EXPECT_TRUE(host.table().callVoid(activity("vibrate", "()V"), {}));

    // Sharing lands on the clipboard here. Comparing whole lists also shows that sharing opened no
    // page and rating copied nothing.
    EXPECT_EQ(clipboard, std::vector<std::string>{DesktopHost::shareText(2048)});
    EXPECT_NE(clipboard.at(0).find("2048"), std::string::npos);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/rate"});
    EXPECT_EQ(vibrations, 1);
}

TEST_F(DesktopHostCallsTest, WithoutServicesEveryCallIsLoggedAndHarmless) {
    DesktopHost host({});
    const HostValue score[] = {std::int32_t{77}};
    const struct {
        const char* name;
        const char* signature;
        bool withScore;
        std::string logged;
    } cases[] = {
        {"share", "(I)V", true, "desktop host: share: " + DesktopHost::shareText(77)},
        {"rate", "()V", false, "desktop host: rate: no rating page is set"},
        {"vibrate", "()V", false, "desktop host: vibrate: this device cannot vibrate"},
        {"loadAllAds", "()V", false, "desktop host: loadAllAds: no advertising here"},
        {"showBanner", "()V", false, "desktop host: showBanner: no advertising here"},
        {"showGameOverAd", "()V", false, "desktop host: showGameOverAd: no advertising here"},
        {"submitScoreToLeaderBoard", "(I)V", true,
         "desktop host: no leaderboard here for the score 77"},
    };
    for (const auto& c : cases) {
        log.clear();
        std::span<const HostValue> args;
        if (c.withScore) {
            args = score;
        }
        EXPECT_TRUE(host.table().callVoid(activity(c.name, c.signature), args)) << c.name;
        // The whole log is compared, so a second line or a different wording fails too, while the
        // call itself still reports success.
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.logged}) << c.name;
    }
}

}  // namespace
