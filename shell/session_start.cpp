/*
 * Gathers what a replay needs to begin alike. It must run before anything draws from the shared
 * random engine or changes the two files.
 */
#include "shell/session_start.h"

#include <filesystem>
#include <random>

#include "engine/core/random.h"
#include "engine/files/file_utils.h"
#include "engine/scene/director.h"
#include "engine/store/key_value_store.h"
#include "persistence/saved_round_file.h"

eng::RecordingStart takeSessionStart(std::string version, std::string platform) {
    eng::RecordingStart start;
    start.version = std::move(version);
    start.platform = std::move(platform);
    start.startScene = "loading";
    start.view = eng::Director::shared().view().frameSize();
    start.seed = std::random_device()();
    // The engine gets the very seed that was recorded, so its later draws can be repeated.
    eng::reseedRandom(start.seed);
    for (const std::string& path : {eng::KeyValueStore::shared().filePath(), savedRoundPath()}) {
        // A file that cannot be read is left out, not recorded as empty.
        if (std::optional<std::string> content = eng::FileUtils::shared().readFile(path)) {
            start.files.emplace_back(std::filesystem::path(path).filename().string(),
                                     std::move(*content));
        }
    }
    return start;
}
