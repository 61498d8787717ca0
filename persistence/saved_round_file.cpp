/*
 * Joins the round's JSON text to its place on disk; each call asks FileUtils for the directory
 * again, so a change of directory takes effect at once.
 */
#include "persistence/saved_round_file.h"

#include "engine/core/log.h"
#include "engine/files/file_utils.h"

namespace {

constexpr const char* FILE_NAME = "blockgame.json";

}  // namespace

std::string savedRoundPath() {
    const std::string dir = eng::FileUtils::shared().writableDirectory();
    // The name is appended without a separator, so the directory has to end with one.
    return dir.empty() ? dir : dir + FILE_NAME;
}

bool writeSavedRound(const SavedRound& round) {
    std::string path = savedRoundPath();
    // FileUtils has said why there is no directory.
    if (path.empty()) {
        return false;
    }
    // The text is complete before the file is touched.
    if (!eng::FileUtils::shared().writeFileAtomically(path, serialiseSavedRound(round))) {
        eng::logf("%s: the round was not saved; the previous save stays", path.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> readSavedRoundFile() {
    return eng::FileUtils::shared().readFile(savedRoundPath());
}
