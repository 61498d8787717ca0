#include "shell/game_app.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/store/key_value_store.h"
#include "tests/shell/startup/startup_fixture.h"

namespace startup_testing {
namespace {

using GameAppTest = StartupTest;

// The fit follows the frame's shape: only a frame taller than 1688 / 984 shows the whole design
// width; a frame of exactly that shape shows the whole design height.
TEST_F(GameAppTest, FrameShapeChoosesTheFitAndTheScaleIsOne) {
    const struct {
        const char* name;
        eng::Size frame;
        eng::ResolutionPolicy fit;
    } cases[] = {
        {"phone, 16:9", {1080, 1920}, eng::RESOLUTION_POLICY_FIXED_WIDTH},
        {"tablet, 4:3", {1536, 2048}, eng::RESOLUTION_POLICY_FIXED_HEIGHT},
        {"the design's shape", {984, 1688}, eng::RESOLUTION_POLICY_FIXED_HEIGHT},
        {"the design's shape at half size", {492, 844}, eng::RESOLUTION_POLICY_FIXED_HEIGHT},
        {"the design's shape at twice the size", {1968, 3376}, eng::RESOLUTION_POLICY_FIXED_HEIGHT},
        {"one pixel taller than the design", {984, 1689}, eng::RESOLUTION_POLICY_FIXED_WIDTH},
        {"tall phone, 20:9", {1080, 2400}, eng::RESOLUTION_POLICY_FIXED_WIDTH},
        {"landscape window", {1600, 900}, eng::RESOLUTION_POLICY_FIXED_HEIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetEngine();
        eng::View& view = eng::Director::shared().view();
        view.setFrameSize(c.frame);
        ASSERT_TRUE(launch());

        EXPECT_EQ(view.resolutionPolicy(), c.fit);
        EXPECT_EQ(view.designResolution(), eng::Size(984, 1688));
        eng::Size visible = view.visibleSize();
        if (c.fit == eng::RESOLUTION_POLICY_FIXED_WIDTH) {
            EXPECT_FLOAT_EQ(visible.width, 984);
            EXPECT_GT(visible.height, 1688);
        } else {
            EXPECT_FLOAT_EQ(visible.height, 1688);
            EXPECT_GE(visible.width, 984);
        }
        EXPECT_EQ(view.contentScaleFactor(), 1.0f);
        EXPECT_EQ(eng::Director::shared().animationInterval(), 1.0f / 60);
    }
}

// The mark is written on the first launch only: a later launch leaves the store's file as it
// was, byte for byte.
TEST_F(GameAppTest, FirstLaunchIsMarkedOnce) {
    const struct {
        const char* name;
        const char* storeFile;  // null: no file yet
        bool rewritten;
    } cases[] = {
        {"fresh installation", nullptr, true},
        {"the mark stored as true", "{\"isFirstLaunch\":true}", true},
        {"a later launch", "{\"isFirstLaunch\":false}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetEngine();
        if (c.storeFile) {
            dataDir->write("settings.json", c.storeFile);
            eng::KeyValueStore::shared().reload();
        }
        ASSERT_TRUE(launch());

        eng::KeyValueStore::shared().reload();
        EXPECT_FALSE(eng::KeyValueStore::shared().getBool("isFirstLaunch", true));
        std::string after = dataDir->read("settings.json");
        if (c.rewritten) {
            EXPECT_NE(after, c.storeFile ? c.storeFile : "");
        } else {
            EXPECT_EQ(after, c.storeFile);
        }
    }
}

// A bare name is looked for in the resource root, then "res", "res/csb" and "res/csb/widget";
// folders the app added before the launch keep their place in front.
TEST_F(GameAppTest, SearchPathsAreAppendedInOrder) {
    eng::testing::TempDirectory root;
    for (const char* file :
         {"top.txt", "res/top.txt", "res/both.txt", "res/csb/both.txt", "res/csb/deep.txt",
          "res/csb/widget/deep.txt", "res/csb/widget/only.txt", "res/csb/widget/mine.txt",
          "mods/mine.txt"}) {
        root.write(file, file);
    }
    auto& files = eng::FileUtils::shared();
    files.setResourceRoot(root.path());
    files.addSearchPath("mods");
    ASSERT_TRUE(launch());

    EXPECT_EQ(files.searchPaths(),
              (std::vector<std::string>{"", "mods/", "res/", "res/csb/", "res/csb/widget/"}));
    const struct {
        const char* name;
        const char* foundAs;
    } lookups[] = {
        {"top.txt", "top.txt"},           {"both.txt", "res/both.txt"},
        {"deep.txt", "res/csb/deep.txt"}, {"only.txt", "res/csb/widget/only.txt"},
        {"mine.txt", "mods/mine.txt"},
    };
    for (const auto& lookup : lookups) {
        EXPECT_EQ(files.readText(lookup.name).value_or("(not found)"), lookup.foundAs)
            << lookup.name;
    }
}

// The device report comes first, then the play-time report whose open time is the launch's
// own time.
TEST_F(GameAppTest, LaunchSendsTheTwoReportsThenRunsTheLoadingScene) {
    ASSERT_TRUE(launch());

    std::vector<std::string> reports;
    for (const std::string& line : log.lines()) {
        if (line.find("NetLogTool:") != std::string::npos) {
            reports.push_back(line);
        }
    }
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("/Device.php?virtual_device_id=test-device&"), std::string::npos)
        << reports[0];
    EXPECT_NE(reports[1].find("/GameTimeLog.php?virtual_device_id=test-device&"), std::string::npos)
        << reports[1];
    std::smatch times;
    ASSERT_TRUE(
        std::regex_search(reports[1], times, std::regex("open_time=(\\d+)&update_time=(\\d+)")));
    EXPECT_EQ(times[1], "1766400000");
    EXPECT_EQ(times[2], "1766400000");

    EXPECT_NE(loading(), nullptr);
    EXPECT_EQ(eng::Director::shared().sceneStackSize(), 1u);
}

// In the background no frame runs: the loading bar holds, no time passes and the sounds are
// paused; back in the foreground everything goes on from where it stood, without catching up.
TEST_F(GameAppTest, BackgroundHoldsFramesAndSoundsUntilForeground) {
    eng::KeyValueStore::shared().setBool("isAgree", true);
    ASSERT_TRUE(launch());
    runSeconds(0.5f);
    ASSERT_NE(loading(), nullptr);
    const float progress = loading()->progress;
    ASSERT_GT(progress, 0);
    const double time = eng::Director::shared().totalTime();

    app->applicationDidEnterBackground();
    runSeconds(3);
    EXPECT_TRUE(sounds->paused());
    EXPECT_FALSE(eng::Director::shared().isAnimating());
    EXPECT_EQ(loading()->progress, progress);
    EXPECT_EQ(eng::Director::shared().totalTime(), time);

    app->applicationWillEnterForeground();
    EXPECT_FALSE(sounds->paused());
    runFrames(1);
    EXPECT_FLOAT_EQ(loading()->progress, progress + FRAME * LoadingScene::PROGRESS_RATE);
}

TEST_F(GameAppTest, DestroyingTheAppStopsEverySound) {
    ASSERT_TRUE(launch());
    eng::audioPlayer().playEffect("res/sound/turntable.mp3", true);
    ASSERT_EQ(sounds->loopsPlaying().size(), 1u);

    app.reset();
    EXPECT_TRUE(sounds->loopsPlaying().empty());
}

}  // namespace
}  // namespace startup_testing
