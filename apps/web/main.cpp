// The game in the browser: the wasm program's entry. It installs the host (the same C++ host as
// the desktop build, with the browser's services) and hands the web driver the game's start-up;
// the browser then runs the frames after main() has returned. "index.html?demo" opens the
// backend's demonstration scene instead of the game (the backend's browser tests use it);
// "index.html?record" records the session for tavolin-headless --replay; "index.html?watch" plays
// a recording in the page instead of a game, with files of its own.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "apps/headless/game_screen_driver.h"
#include "apps/headless/state_dump.h"
#include "apps/web/demo_scene.h"
#include "apps/web/loading_hold.h"
#include "apps/web/page_dump.h"
#include "apps/web/page_recording.h"
#include "apps/web/page_watching.h"
#include "engine/backend/desktop/desktop_host.h"
#include "engine/backend/web/page_query.h"
#include "engine/backend/web/web_app.h"
#include "engine/backend/web/web_host_services.h"
#include "engine/core/log.h"
#include "engine/host/host_call_routine.h"
#include "engine/scene/director.h"
#include "platform/net_log_tool.h"
#include "shell/game_app.h"
#include "shell/open_address.h"

namespace {

// Hiding and showing the page are the game's background and foreground.
class GameLifecycle final : public eng::WebLifecycle {
  public:
    explicit GameLifecycle(GameApp& game) : game_(game) {}
    void onBackground() override { game_.applicationDidEnterBackground(); }
    void onForeground() override { game_.applicationWillEnterForeground(); }

  private:
    GameApp& game_;
};

// The game opens a page shipped with the resources as a file address of the packed content
// (mounted at the root); the same page is served beside index.html, so the tab opens that.
bool openInBrowser(const std::string& address) {
    constexpr std::string_view PACKED = "file:///";
    if (address.rfind(PACKED, 0) == 0) {
        return eng::webOpenUrl(address.substr(PACKED.size()));
    }
    return eng::webOpenUrl(address);
}

eng::WebSettings settingsFor(const SurfaceAttributes& surface) {
    eng::WebSettings settings;
    settings.designSize = GameApp::DESIGN_RESOLUTION;
    settings.surface.alpha = surface.alphaBits > 0;
    settings.surface.depth = surface.depthBits > 0;
    settings.surface.stencil = surface.stencilBits > 0;
    settings.surface.antialias = surface.multisamplingCount > 0;
    return settings;
}

// "?stats=http://host:port" sends the usage reports there, as the runner's --stats-base, but
// only to the page's own server: the reports carry the device id, and a link may name any
// address. Elsewhere the build's setting holds.
void takeStatsOption() {
    if (!eng::pageQueryHas("stats")) {
        return;
    }
    std::string base = eng::pageQueryValue("stats");
    if (eng::pageOwnsAddress(base)) {
        NetLogTool::setStatsBase(std::move(base));
    } else {
        eng::logLine("web: ?stats= is ignored: \"" + base + "\" is not on this page's origin");
    }
}

}  // namespace

int main() {
    eng::DesktopHostSettings hostSettings;
    hostSettings.services.openUrl = openInBrowser;
    hostSettings.services.setClipboardText = eng::webCopyText;
    hostSettings.services.vibrate = [] { eng::webVibrate(); };
    // Never destroyed, like everything the page's frames still use after main() returns.
    static eng::DesktopHost* host = new eng::DesktopHost(std::move(hostSettings));
    eng::setHostCallRoutine(&host->table());
    setAddressOpener(openInBrowser);
    NetLogTool::setWallClock([] {
        using namespace std::chrono;
        return std::int64_t(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
    });

    if (eng::pageQueryHas("demo")) {
        static web::PageDump* dump = new web::PageDump(web::GameReport{});
        eng::WebSettings settings;
        settings.startsWithAllContent = true;
        eng::runWebApp(settings, web::startDemoScene,
                       [](std::vector<std::string> sounds) { return dump->make(sounds); });
        return 0;
    }

    static GameApp* game = new GameApp();
    static web::LoadingHold* loadingHold = new web::LoadingHold();
    static GameLifecycle* lifecycle = new GameLifecycle(*game);
    // The runner's own description of the game, so that the page's dump and the runner's agree.
    static runner::GameScreenDriver* described = new runner::GameScreenDriver();
    static web::PageDump* dump = new web::PageDump(
        web::GameReport{[] { return described->sceneName(); },
                        [](web::JsonWriter& out) { described->writeGameMembers(out); }});
    // Once the dump hears the log, so that a refused option shows there.
    takeStatsOption();
    eng::WebSettings settings = settingsFor(GameApp::SURFACE_ATTRIBUTES);
    settings.beforeFrame = [](double dt) { loadingHold->beforeFrame(dt); };
    const auto describeEnd = [] {
        return runner::stateDump(eng::Director::shared().totalTime(), *described, {});
    };
    if (eng::pageQueryHas("watch")) {
        // Watching is not playing: no usage reports, and none of the player's stored files.
        NetLogTool::setStatsBase("");
        settings.writableDirectory = "/watch";
        settings.keepsFiles = false;
        eng::runWebApp(
            settings,
            [describeEnd] {
                web::offerPageWatching([] { return game->applicationDidFinishLaunching(); },
                                       describeEnd);
                return true;
            },
            [](std::vector<std::string> sounds) { return dump->make(sounds); }, lifecycle);
        return 0;
    }
    eng::runWebApp(
        settings,
        [describeEnd] {
            if (eng::pageQueryHas("record")) {
                web::startPageRecording(describeEnd);
            }
            return game->applicationDidFinishLaunching();
        },
        [](std::vector<std::string> sounds) { return dump->make(sounds); }, lifecycle);
    return 0;
}
