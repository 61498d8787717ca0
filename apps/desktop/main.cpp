// tavolin: the game in a desktop window, the mouse as the finger.
//   tavolin [--data-dir DIR] [--record FILE] [--demo]
// --demo opens the backend's demonstration scene instead of the game (the window tests use it).
// --record writes the session to FILE as it is played, for tavolin-headless --replay.
// The writable directory defaults to $TAVOLIN_DATA_DIR, then the per-user data directory; the
// resources to $TAVOLIN_RESOURCES, then the source tree's resources/.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "apps/desktop/demo_scene.h"
#include "apps/headless/game_screen_driver.h"
#include "apps/headless/state_dump.h"
#include "engine/backend/curl/curl_transport.h"
#include "engine/backend/desktop/desktop_host.h"
#include "engine/backend/sdl/desktop_app.h"
#include "engine/backend/sdl/open_url.h"
#include "engine/files/file_utils.h"
#include "engine/host/host_call_routine.h"
#include "engine/net/http_client.h"
#include "engine/scene/director.h"
#include "engine/session/recording_file.h"
#include "engine/session/session_recorder.h"
#include "platform/net_log_tool.h"
#include "shell/game_app.h"
#include "shell/open_address.h"
#include "shell/session_start.h"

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
    std::string recordPath;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--record" && i + 1 < argc) {
            recordPath = argv[++i];
        } else if (arg == "--demo") {
            demo = true;
        } else {
            std::fprintf(stderr,
                         "tavolin: unknown option %s\nusage: tavolin [--data-dir DIR] "
                         "[--record FILE] [--demo]\n",
                         arg.c_str());
            return 2;
        }
    }
    if (demo && !recordPath.empty()) {
        std::fprintf(stderr, "tavolin: --record records the game, not the demonstration\n");
        return 2;
    }
    std::optional<eng::RecordingFile> recording;
    if (!recordPath.empty()) {
        recording.emplace(recordPath);
        if (!recording->isOpen()) {
            std::fprintf(stderr, "tavolin: cannot write the recording %s\n", recordPath.c_str());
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
        // Describes the game for the recording's final state, as the runner's dump does.
        runner::GameScreenDriver described;
        std::unique_ptr<eng::SessionRecorder> recorder;
        status = eng::runDesktopApp(
            eng::DesktopSettings(),
            [&] {
                // Once the window has given the view its size, which the start block holds.
                if (recording) {
                    recorder = std::make_unique<eng::SessionRecorder>(
                        takeSessionStart(eng::projectVersion(), "desktop"), *recording, [&] {
                            return runner::stateDump(eng::Director::shared().totalTime(), described,
                                                     {});
                        });
                }
                return game.applicationDidFinishLaunching();
            },
            &lifecycle);
    }

    // The window is closed; the reports still in flight get a bounded grace.
    eng::HttpClient::shared().finishTransfers(eng::HttpClient::QUIT_GRACE);
    eng::setHostCallRoutine(nullptr);
    eng::HttpClient::shared().setTransport(nullptr);
    return status;
}
