#include "shell/game_app.h"

#include <algorithm>

#include "engine/audio/audio_player.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/scene/director.h"
#include "persistence/settings_keys.h"
#include "platform/advertising_reports.h"
#include "platform/net_log_tool.h"
#include "shell/loading_scene.h"

namespace {

// Behind the resource root, in this order, so that a bare name is found under "res" first.
constexpr const char* SEARCH_PATHS[] = {"res", "res/csb", "res/csb/widget"};

// A frame taller than the design (height over width) shows the whole design width; any other,
// a frame of exactly the design's shape included, shows the whole design height. Compared
// crosswise, so that no rounded quotient tips an exact match either way.
eng::ResolutionPolicy fitFor(eng::Size frame) {
    const eng::Size design = GameApp::DESIGN_RESOLUTION;
    bool taller = double(frame.height) * design.width > double(frame.width) * design.height;
    return taller ? eng::RESOLUTION_POLICY_FIXED_WIDTH : eng::RESOLUTION_POLICY_FIXED_HEIGHT;
}

float contentScaleFactorFor(eng::Size frame) {
    const eng::Size design = GameApp::DESIGN_RESOLUTION;
    eng::Size resource = GameApp::SMALL_RESOURCE_SIZE;
    if (frame.height > GameApp::MEDIUM_RESOURCE_SIZE.height) {
        resource = GameApp::LARGE_RESOURCE_SIZE;
    } else if (frame.height > GameApp::SMALL_RESOURCE_SIZE.height) {
        resource = GameApp::MEDIUM_RESOURCE_SIZE;
    }
    return std::min(resource.width / design.width, resource.height / design.height);
}

}  // namespace

GameApp::~GameApp() {
    eng::audioPlayer().stopAll();
}

bool GameApp::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::shared();
    eng::View& view = director.view();
    director.setAnimationInterval(FRAME_INTERVAL);
    view.setDesignResolution(DESIGN_RESOLUTION, fitFor(view.frameSize()));
    view.setContentScaleFactor(contentScaleFactorFor(view.frameSize()));

    // The first use makes the reporter, which takes the frame size and the device identifier.
    NetLogTool* reporter = NetLogTool::getInstance();
    reporter->logVirtualDevidceID();
    reporter->updateLogGameTime(true);
    installAdvertisingReports();

    eng::FileUtils& files = eng::FileUtils::shared();
    for (const char* path : SEARCH_PATHS) {
        files.addSearchPath(path);
    }

    if (settings::read(settings::KEY_IS_FIRST_LAUNCH)) {
        settings::write(settings::KEY_IS_FIRST_LAUNCH, false);
    }

    LoadingScene* loading = LoadingScene::create();
    if (!loading) {
        eng::logLine("GameApp: the loading scene could not be made");
        return false;
    }
    director.runWithScene(loading);
    return true;
}

void GameApp::applicationDidEnterBackground() {
    eng::Director::shared().stopAnimation();
    eng::audioPlayer().pauseAll();
}

void GameApp::applicationWillEnterForeground() {
    eng::Director::shared().startAnimation();
    eng::audioPlayer().resumeAll();
}
