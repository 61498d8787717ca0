/*
 * Keeps one file open from construction to destruction; a null file_ turns add into a no-op.
 */
#include "engine/backend/sdl/frame_time_log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

namespace eng {

FrameTimeLog::FrameTimeLog() {
    const char* path = std::getenv("TAVOLIN_FRAME_TIMES");
    if (!path || !*path) {
        return;
    }
    file_ = std::fopen(path, "w");
    if (!file_) {
        logf("desktop: cannot write the frame times to %s: %s", path, std::strerror(errno));
    }
}

FrameTimeLog::~FrameTimeLog() {
    if (file_) {
        std::fclose(file_);
    }
}

void FrameTimeLog::add(double startSeconds, double milliseconds, bool painted, int scene) {
    if (file_) {
        std::fprintf(file_, "%.4f %.3f %d %d\n", startSeconds, milliseconds, painted ? 1 : 0,
                     scene);
        // Flushing each line keeps the finished frames on record even if the process is killed
        // before the destructor closes the file.
        std::fflush(file_);
    }
}

}  // namespace eng
