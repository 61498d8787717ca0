// tavolin: the game in a desktop window, the mouse as the finger.
//   tavolin [--data-dir DIR] [--record FILE] [--demo]
//   tavolin --watch FILE [--exit-at-end]
// --demo opens the backend's demonstration scene instead of the game (the window tests use it).
// --record writes the session to FILE as it is played, for tavolin-headless --replay.
// --watch plays a recording in the window, in a fresh temporary data directory, and compares
// its end as tavolin-headless --replay does; with --exit-at-end the window closes there. The exit
// status is the replay's (0 the same end or a cut recording, 1 another end, 2 not a recording),
// or 3 when the window was left before the end.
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
#include "engine/core/random.h"
#include "engine/files/file_utils.h"
#include "engine/files/temporary_directory.h"
#include "engine/host/host_call_routine.h"
#include "engine/net/http_client.h"
#include "engine/scene/director.h"
#include "engine/session/recorded_files.h"
#include "engine/session/recording_file.h"
#include "engine/session/recording_file_source.h"
#include "engine/session/recording_playback.h"
#include "engine/session/session_recorder.h"
#include "engine/store/key_value_store.h"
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

constexpr const char* USAGE =
    "usage: tavolin [--data-dir DIR] [--record FILE] [--demo]\n"
    "       tavolin --watch FILE [--exit-at-end]\n";

// A recording to watch, read as it is played, with the data directory it plays in.
struct Watched {
    explicit Watched(const std::string& path)
        : path(path),
          file(path, eng::recording::MOST_LINE_BYTES, eng::recording::MOST_FILE_BYTES),
          playback(file, eng::projectVersion()) {}

    // False, with the reason on standard error, when the recording cannot be watched.
    bool open() {
        if (!file.isOpen()) {
            return refuse(file.problem());
        }
        if (!playback.readStart()) {
            return refuse(playback.error());
        }
        if (playback.start().startScene != "loading") {
            return refuse("it starts at the scene '" + playback.start().startScene +
                          "', which only tavolin-headless --replay can set up");
        }
        if (dataDir.path().empty()) {
            return refuse("cannot make a temporary data directory to watch it in");
        }
        eng::FileUtils::shared().setWritableDirectory(dataDir.path());
        std::string error;
        if (!eng::writeRecordedFiles(playback.start(), error)) {
            return refuse(error);
        }
        eng::KeyValueStore::shared().reload();
        return true;
    }
    bool refuse(const std::string& problem) const {
        say(problem);
        return false;
    }
    void say(const std::string& what) const {
        std::fprintf(stderr, "tavolin: %s: %s\n", path.c_str(), what.c_str());
    }
    // The exit status once the window has closed, with the end said as a replay says it.
    int status() const {
        if (!playback.ended()) {
            say("left at frame " + std::to_string(playback.frame()) + ", before the end");
            return 3;
        }
        if (!playback.message().empty()) {
            say(playback.message());
        }
        return playback.exitStatus();
    }

    std::string path;
    eng::RecordingFileSource file;
    eng::RecordingPlayback playback;
    eng::TemporaryDirectory dataDir;
};

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir;
    std::string recordPath;
    std::string watchPath;
    bool exitAtEnd = false;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--record" && i + 1 < argc) {
            recordPath = argv[++i];
        } else if (arg == "--watch" && i + 1 < argc) {
            watchPath = argv[++i];
        } else if (arg == "--exit-at-end") {
            exitAtEnd = true;
        } else if (arg == "--demo") {
            demo = true;
        } else {
            std::fprintf(stderr, "tavolin: unknown option %s\n%s", arg.c_str(), USAGE);
            return 2;
        }
    }
    if (!watchPath.empty() && (demo || !recordPath.empty() || !dataDir.empty())) {
        std::fprintf(stderr,
                     "tavolin: --watch plays the recording alone, in a data directory of its "
                     "own\n%s",
                     USAGE);
        return 2;
    }
    if (exitAtEnd && watchPath.empty()) {
        std::fprintf(stderr, "tavolin: --exit-at-end ends watching a recording\n%s", USAGE);
        return 2;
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
    std::optional<Watched> watched;
    if (!watchPath.empty()) {
        watched.emplace(watchPath);
        if (!watched->open()) {
            return 2;
        }
        // Watching is not playing: no usage reports.
        NetLogTool::setStatsBase("");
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
        eng::DesktopSettings settings;
        if (watched) {
            settings.designSize = watched->playback.start().view;
            settings.windowShare = 1;
            settings.playback = &watched->playback;
            settings.closesAtPlaybackEnd = exitAtEnd;
            watched->playback.setFinalState([&] {
                return runner::stateDump(eng::Director::shared().totalTime(), described, {});
            });
        }
        status = eng::runDesktopApp(
            settings,
            [&] {
                // The recording's seed, taken as the recorder took it: just before start-up.
                if (watched) {
                    eng::reseedRandom(watched->playback.start().seed);
                }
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
        if (watched && status == 0) {
            status = watched->status();
        }
    }

    // The window is closed; the reports still in flight get a bounded grace.
    eng::HttpClient::shared().finishTransfers(eng::HttpClient::QUIT_GRACE);
    eng::setHostCallRoutine(nullptr);
    eng::HttpClient::shared().setTransport(nullptr);
    return status;
}
