/*
 * Hands out a regular file's lines one at a time from a buffer refilled by fixed-size reads. The
 * constructor opens the file and turns away what is unfit; next() searches the buffer, returns a
 * line if it holds one and reads more if not. A negative descriptor marks failure: refuse() closes
 * the file and keeps the problem, and next() answers FAILED from then on.
 */
#include "engine/session/recording_file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {

namespace {

constexpr std::size_t READ_SIZE = 1 << 16;

// A unit is used only where it divides evenly, so nothing is rounded: 1610612736 gives "1536 MiB",
// being no whole number of GiB, and 1500000 stays "1500000 bytes".
std::string byteCount(std::uint64_t bytes) {
    if (bytes >= (1u << 30) && bytes % (1u << 30) == 0) {
        return std::to_string(bytes >> 30) + " GiB";
    }
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

}  // namespace

RecordingFileSource::RecordingFileSource(const std::string& path, std::size_t longestLine,
                                         std::uint64_t mostBytes)
    : longestLine_(longestLine) {
    // Non-blocking, so that opening a pipe cannot wait for a writer; it is refused below.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        refuse(std::string("cannot be read: ") + std::strerror(errno));
        return;
    }
    struct stat status {};
    // Asks about the open descriptor, not the path, so the checks hold for the very file that is
    // read.
    if (::fstat(fd_, &status) != 0) {
        refuse(std::string("cannot be read: ") + std::strerror(errno));
    } else if (S_ISDIR(status.st_mode)) {
        refuse("is a directory, not a recording");
    } else if (!S_ISREG(status.st_mode)) {
        refuse("is not a regular file (a pipe, a device or a socket), so not a recording");
    } else if (std::uint64_t(status.st_size) > mostBytes) {
        refuse("holds " + std::to_string(status.st_size) + " bytes, more than the " +
               byteCount(mostBytes) + " a recording may hold");
    }
}

RecordingFileSource::~RecordingFileSource() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RecordingFileSource::refuse(std::string problem) {
    problem_ = std::move(problem);
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    return false;
}

RecordingSource::Result RecordingFileSource::next(std::string_view& line) {
    if (fd_ < 0) {
        line = {};
        return FAILED;
    }
    for (;;) {
        // A long line comes in many reads: each is searched once.
        const std::size_t newline = buffer_.find('\n', std::max(at_, searched_));
        if (newline == std::string::npos) {
            searched_ = buffer_.size();
        }
        const std::size_t end = newline == std::string::npos ? buffer_.size() : newline;
        // Tested before the line's end is known, so an endless line cannot fill memory. With a
        // limit of 10, twelve bytes without a newline give TOO_LONG and the first 11 of them.
        if (end - at_ > longestLine_) {
            line = std::string_view(buffer_).substr(at_, longestLine_ + 1);
            return TOO_LONG;
        }
        if (newline != std::string::npos) {
            line = std::string_view(buffer_).substr(at_, newline - at_);
            at_ = newline + 1;
            return LINE;
        }
        // What follows the last newline goes out with END, not LINE; it is empty when the file
        // ends in a newline.
        if (ended_) {
            line = std::string_view(buffer_).substr(at_);
            at_ = buffer_.size();
            return END;
        }
        // Whole lines handed over are let go before reading on, so the buffer holds at most
        // one line and one read.
        buffer_.erase(0, at_);
        // No newline was found, so searched_ is the old buffer size and cannot be below at_; the
        // next search starts at the first new byte.
        searched_ -= at_;
        at_ = 0;
        const std::size_t had = buffer_.size();
        buffer_.resize(had + READ_SIZE);
        ssize_t got = 0;
        do {
            got = ::read(fd_, buffer_.data() + had, READ_SIZE);
        } while (got < 0 && errno == EINTR);
        buffer_.resize(had + std::size_t(got < 0 ? 0 : got));
        if (got < 0) {
            refuse(std::string("cannot be read on: ") + std::strerror(errno));
            line = {};
            return FAILED;
        }
        ended_ = got == 0;
    }
}

}  // namespace eng
