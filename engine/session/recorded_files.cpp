/*
 * Writes a recording's starting files into the writable directory one after another, stopping at
 * the first that fails with the reason in `error`.
 */
#include "engine/session/recorded_files.h"

#include "engine/files/file_utils.h"
#include "engine/session/recording_lines.h"

namespace eng {

bool writeRecordedFiles(const RecordingStart& start, std::string& error) {
    FileUtils& files = FileUtils::shared();
    const std::string dir = files.writableDirectory();
    if (dir.empty()) {
        error = "no writable data directory for the recording's files (" + files.writableProblem() +
                "); they are written nowhere else";
        return false;
    }
    for (const auto& [name, content] : start.files) {
        // Checked before dir and name are joined: a name such as "../x" would otherwise lead out
        // of the directory.
        if (!recording::isDataFileName(name)) {
            error = "the recording's file '" + name + "' is not one of the data directory's";
            return false;
        }
        if (!files.writeFileAtomically(dir + name, content)) {
            error = "cannot write " + name + " into the data directory " + dir;
            return false;
        }
    }
    return true;
}

}  // namespace eng
