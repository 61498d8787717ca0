// tavolin: the game in a desktop window, the mouse as the finger.
//   tavolin [--data-dir DIR]
// The writable directory defaults to $TAVOLIN_DATA_DIR, then the per-user data directory; the
// resources to $TAVOLIN_RESOURCES, then the source tree's resources/.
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

int main(int argc, char** argv) {
    std::string dataDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else {
            std::fprintf(stderr, "tavolin: unknown option %s\nusage: tavolin [--data-dir DIR]\n",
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

    // The one line the game's start-up replaces.
    const eng::DesktopStart start = desktop::startDemoScene;
    const int status = eng::runDesktopApp(eng::DesktopSettings(), start);

    eng::setHostCallRoutine(nullptr);
    eng::HttpClient::shared().setTransport(nullptr);
    return status;
}
