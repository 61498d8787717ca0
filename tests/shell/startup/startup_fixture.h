// A clean launch for each test of the start-up: a fresh director in a 1080 x 1920 frame, the
// project's resources, an empty writable directory, empty asset caches whose image loads are
// recorded, a recording sound player, a host that answers the advertising calls and records
// them, and an opener that records the addresses it was asked to open.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/backend/headless/recording_audio_player.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/host/desktop_host_table.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/store/key_value_store.h"
#include "platform/bp_operation.h"
#include "platform/net_log_tool.h"
#include "shell/game_app.h"
#include "shell/loading_scene.h"
#include "shell/open_address.h"
#include "tests/engine/files/temp_directory.h"

namespace startup_testing {

inline constexpr float FRAME = 1.0f / 60;
inline constexpr int FINGER = 0;

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override { resetEngine(); }

    void TearDown() override {
        app.reset();
        eng::Director::shared().reset();
        eng::TouchDispatcher::shared().reset();
        eng::setHostCallRoutine(nullptr);
        eng::setAudioPlayer(nullptr);
        setAddressOpener({});
        eng::TextureCache::shared().setLoader({});
        auto& files = eng::FileUtils::shared();
        files.setResourceRoot("");
        files.setSearchPaths({""});
        files.setWritableDirectory("");
        eng::KeyValueStore::shared().reload();
        NetLogTool::setWallClock({});
    }

    // Everything back to a fresh installation of the game, as SetUp leaves it; a test that
    // walks a table of launches calls it before each.
    void resetEngine() {
        app.reset();
        eng::Director::shared().reset();
        eng::TouchDispatcher::shared().reset();
        eng::Director::shared().view().setFrameSize(eng::Size(1080, 1920));

        auto& files = eng::FileUtils::shared();
        files.setResourceRoot(TAVOLIN_RESOURCE_DIR);
        files.setSearchPaths({""});
        dataDir = std::make_unique<eng::testing::TempDirectory>();
        files.setWritableDirectory(dataDir->path());
        eng::KeyValueStore::shared().reload();

        eng::SpriteFrameCache::shared().removeAll();
        eng::TextureCache::shared().removeAll();
        eng::AnimationCache::shared().removeAll();
        loadedImages.clear();
        eng::TextureCache::shared().setLoader([this](const std::string& fullPath) {
            loadedImages.push_back(fullPath);
            return eng::TextureCache::loadImageHeader(fullPath);
        });

        sounds = std::make_unique<eng::RecordingAudioPlayer>();
        eng::setAudioPlayer(sounds.get());

        host = std::make_unique<eng::DesktopHostTable>();
        adsLoaded = 0;
        adReadyQuestions = 0;
        adReady = false;
        const std::string activity = BPOperation::className_appActivity;
        host->add(activity, "getDeviceID", "()Ljava/lang/String;",
                  [](auto) { return eng::HostValue{std::string("test-device")}; });
        host->add(activity, "getAppVersionName", "()Ljava/lang/String;",
                  [](auto) { return eng::HostValue{std::string("9.9.9")}; });
        host->add(activity, "loadAllAds", "()V", [this](auto) {
            ++adsLoaded;
            return eng::HostValue{};
        });
        host->add(activity, "isAdSdkReady", "()Z", [this](auto) {
            ++adReadyQuestions;
            return eng::HostValue{adReady};
        });
        eng::setHostCallRoutine(host.get());

        openedAddresses.clear();
        setAddressOpener([this](const std::string& address) {
            openedAddresses.push_back(address);
            return true;
        });
        NetLogTool::setStatsBase("");
        NetLogTool::setWallClock([] { return std::int64_t(1766400000); });
        log.clear();
    }

    // Launches the game as an app does and runs its first frame, which enters the first scene.
    bool launch() {
        app = std::make_unique<GameApp>();
        bool launched = app->applicationDidFinishLaunching();
        runFrames(1);
        return launched;
    }

    void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            eng::Director::shared().frame(FRAME);
        }
    }
    void runSeconds(float seconds) { runFrames(int(seconds * 60 + 0.5f)); }

    LoadingScene* loading() const {
        return dynamic_cast<LoadingScene*>(eng::Director::shared().runningScene());
    }

    // The front-most visible node of that name in the running scene, or null.
    static eng::Node* findVisible(const std::string& name) {
        eng::Scene* scene = eng::Director::shared().runningScene();
        if (!scene) {
            return nullptr;
        }
        std::vector<eng::Node*> order = eng::nodesInDrawingOrder(scene);
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if ((*it)->name() == name) {
                return *it;
            }
        }
        return nullptr;
    }

    // A finger put down on the node's centre and, one frame later, lifted there.
    void tap(const std::string& name) {
        eng::Node* node = findVisible(name);
        ASSERT_NE(node, nullptr) << "no visible node named " << name;
        eng::Size size = node->contentSize();
        eng::Vec2 centre = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        eng::TouchDispatcher::shared().touchBegan(FINGER, centre);
        runFrames(1);
        eng::TouchDispatcher::shared().touchEnded(FINGER, centre);
    }

    std::unique_ptr<eng::testing::TempDirectory> dataDir;
    std::unique_ptr<eng::RecordingAudioPlayer> sounds;
    std::unique_ptr<eng::DesktopHostTable> host;
    // Declared after the sound player, which must outlive it.
    std::unique_ptr<GameApp> app;
    int adsLoaded = 0;
    int adReadyQuestions = 0;
    bool adReady = false;
    std::vector<std::string> loadedImages;
    std::vector<std::string> openedAddresses;
    eng::LogCapture log;
};

}  // namespace startup_testing
