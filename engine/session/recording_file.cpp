#include "engine/session/recording_file.h"

#include "engine/core/log.h"

namespace eng {

RecordingFile::RecordingFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}

RecordingFile::~RecordingFile() {
    if (file_) {
        std::fclose(file_);
    }
}

void RecordingFile::write(std::string_view final, std::string_view open) {
    if (!file_ || failed_) {
        return;
    }
    // The new text is never shorter than the open line it covers, so nothing of it is left.
    const bool written = std::fseek(file_, finalEnd_, SEEK_SET) == 0 &&
                         std::fwrite(final.data(), 1, final.size(), file_) == final.size() &&
                         std::fwrite(open.data(), 1, open.size(), file_) == open.size() &&
                         std::fflush(file_) == 0;
    if (!written) {
        failed_ = true;
        logLine(
            "recording: the recording file cannot be written; the rest of the session is "
            "not recorded");
        return;
    }
    finalEnd_ += long(final.size());
}

}  // namespace eng
