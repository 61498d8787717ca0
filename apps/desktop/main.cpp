// tavolin: the game in a desktop window, the mouse as the finger.
//   tavolin [--data-dir DIR] [--demo]
// --demo opens the backend's demonstration scene instead of the game (the window tests use it).
// The writable directory defaults to $TAVOLIN_DATA_DIR, then the per-user data directory; the
// resources to $TAVOLIN_RESOURCES, then the source tree's resources/.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/desktop/demo_scene.h"
#include "engine/backend/curl/curl_transport.h"
#include "engine/backend/desktop/desktop_host.h"
#include "engine/backend/sdl/desktop_app.h"
#include "engine/backend/sdl/open_url.h"
#include "engine/files/file_utils.h"
#include "engine/host/host_call_routine.h"
#include "engine/net/http_client.h"
#include "platform/net_log_tool.h"
#include "shell/game_app.h"
#include "shell/open_address.h"

namespace {

// Minimising and restoring the window are the game's background and foreground.
class GameLifecycle final : public eng::DesktopLifecycle {
  public:
    explicit GameLifecycle(GameApp& game) : game_(game) {}
    void onBackground() override { game_.applicationDidEnterBackground(); }
    void onForeground() override { game_.applicationWillEnterForeground(); }

  private:
    GameApp& game_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--demo") {
            demo = true;
        } else {
            std::fprintf(stderr,
                         "tavolin: unknown option %s\nusage: tavolin [--data-dir DIR] [--demo]\n",
                         arg.c_str());
            return 2;
        }
    }
    auto& files = eng::FileUtils::shared();
    const char* resources = std::getenv("TAVOLIN_RESOURCES");
    files.setResourceRoot(resources && *resources ? resources : TAVOLIN_RESOURCE_DIR);
    if (!dataDir.empty()) {
        files.setWritableDirectory(dataDir);
    }

    eng::CurlTransport http;
    eng::HttpClient::shared().setTransport(&http);
    eng::DesktopHostSettings hostSettings;
    hostSettings.services.openUrl = eng::openUrl;
    eng::DesktopHost host(std::move(hostSettings));
    eng::setHostCallRoutine(&host.table());

    setAddressOpener(eng::openUrl);
    NetLogTool::setWallClock([] {
        using namespace std::chrono;
        return std::int64_t(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
    });

    int status = 0;
    if (demo) {
        status = eng::runDesktopApp(eng::DesktopSettings(), desktop::startDemoScene);
    } else {
        // Outlives the window: its destructor stops the sounds of whatever player is left, the
        // silent one once the window's mixer has gone.
        GameApp game;
        GameLifecycle lifecycle(game);
        status = eng::runDesktopApp(
            eng::DesktopSettings(), [&] { return game.applicationDidFinishLaunching(); },
            &lifecycle);
    }

    // The window is closed; the reports still in flight get a bounded grace.
    eng::HttpClient::shared().finishTransfers(eng::HttpClient::QUIT_GRACE);
    eng::setHostCallRoutine(nullptr);
    eng::HttpClient::shared().setTransport(nullptr);
    return status;
}
