#include "engine/files/file_utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') {
        dir.push_back('/');
    }
    return dir;
}

bool isAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string absoluteNormal(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute).lexically_normal().string();
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Writes every byte, carrying on after short writes and interrupted calls.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

// The rename is durable only once the directory entry is on disk. The new content is in place
// whatever happens here, so a failure is logged but the write still counts.
void flushDirectory(const fs::path& folder, const std::string& path) {
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd < 0 || ::fsync(dirFd) != 0) {
        logf("FileUtils: '%s' was replaced but its directory could not be flushed: %s",
             path.c_str(), std::strerror(errno));
    }
    if (dirFd >= 0) {
        ::close(dirFd);
    }
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setResourceRoot(std::string dir) {
    resourceRoot_ = dir.empty() ? std::string() : withTrailingSlash(absoluteNormal(dir));
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    for (std::string& path : paths) {
        addSearchPath(std::move(path));
    }
    addSearchPath("");
}

void FileUtils::addSearchPath(std::string path) {
    path = withTrailingSlash(std::move(path));
    if (std::find(searchPaths_.begin(), searchPaths_.end(), path) == searchPaths_.end()) {
        searchPaths_.push_back(std::move(path));
    }
}

std::string FileUtils::fullPathFor(std::string_view name) const {
    if (name.empty()) {
        return {};
    }
    if (isAbsolute(name)) {
        return std::string(name);
    }
    for (const std::string& folder : searchPaths_) {
        std::string candidate = isAbsolute(folder) ? folder : resourceRoot_ + folder;
        candidate.append(name);
        if (isRegularFile(candidate)) {
            return absoluteNormal(candidate);
        }
    }
    return {};
}

std::string FileUtils::pathBeside(std::string_view file, std::string_view name) {
    if (isAbsolute(name)) {
        return std::string(name);
    }
    return absoluteNormal(fs::path(file).parent_path() / name);
}

bool FileUtils::exists(std::string_view name) const {
    std::string path = fullPathFor(name);
    return !path.empty() && isRegularFile(path);
}

std::optional<std::string> FileUtils::readText(std::string_view name) const {
    std::string path = fullPathFor(name);
    if (path.empty()) {
        logf("FileUtils: '%.*s' is not in any search path", int(name.size()), name.data());
        return std::nullopt;
    }
    std::optional<std::string> text = readFile(path);
    if (!text) {
        logf("FileUtils: cannot read '%s'", path.c_str());
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> FileUtils::readBytes(std::string_view name) const {
    std::optional<std::string> text = readText(name);
    if (!text) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<std::string> FileUtils::readFile(const std::string& path) const {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        return std::nullopt;
    }
    if (status.type() != fs::file_type::regular) {
        logf("FileUtils: '%s' is not a regular file", path.c_str());
        return std::nullopt;
    }
    // Plain stdio: the standard streams' iterators throw on a read error.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        logf("FileUtils: cannot open '%s': %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        content.append(buffer, got);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        logf("FileUtils: reading '%s' failed", path.c_str());
        return std::nullopt;
    }
    return content;
}

std::string FileUtils::writableDirectory() const {
    std::string dir = writableOverride_;
    if (dir.empty()) {
        dir = environmentValue("TAVOLIN_DATA_DIR");
    }
    // The XDG base directory rules say a relative XDG_DATA_HOME is to be ignored.
    if (std::string xdg = environmentValue("XDG_DATA_HOME"); dir.empty() && isAbsolute(xdg)) {
        dir = withTrailingSlash(xdg) + "tavolin";
    }
    if (std::string home = environmentValue("HOME"); dir.empty() && !home.empty()) {
        dir = withTrailingSlash(home) + ".local/share/tavolin";
    }
    if (dir.empty()) {
        std::error_code error;
        dir = (fs::temp_directory_path(error) / "tavolin").string();
        logf("FileUtils: no home directory; keeping data in '%s'", dir.c_str());
    }
    dir = withTrailingSlash(std::move(dir));
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) {
        logf("FileUtils: cannot create the writable directory '%s': %s", dir.c_str(),
             error.message().c_str());
    }
    return dir;
}

void FileUtils::setWritableDirectory(std::string dir) {
    writableOverride_ = std::move(dir);
}

bool FileUtils::writeFileAtomically(const std::string& path, std::string_view bytes) const {
    fs::path target(path);
    if (!target.has_filename()) {
        logf("FileUtils: cannot write '%s': not a file name", path.c_str());
        return false;
    }
    fs::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    // One fixed temporary name per target: a crash between the write and the rename leaves at
    // most one stray file, which the next write of the same target takes over.
    std::string temporary = (folder / ("." + target.filename().string() + ".tmp")).string();

    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        logf("FileUtils: cannot write '%s': no temporary file in its directory: %s", path.c_str(),
             std::strerror(errno));
        return false;
    }
    const char* failedStep = nullptr;
    if (!writeAll(fd, bytes)) {
        failedStep = "writing";
    } else if (flushesToDisk_ && ::fsync(fd) != 0) {
        failedStep = "flushing";
    }
    int savedErrno = errno;
    if (::close(fd) != 0 && !failedStep) {
        failedStep = "closing";
        savedErrno = errno;
    }
    if (!failedStep && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failedStep = "renaming";
        savedErrno = errno;
    }
    if (failedStep) {
        ::unlink(temporary.c_str());
        logf("FileUtils: cannot write '%s': %s the temporary file failed: %s; the old file is kept",
             path.c_str(), failedStep, std::strerror(savedErrno));
        return false;
    }

    if (flushesToDisk_) {
        flushDirectory(folder, path);
    }
    if (writeObserver_) {
        writeObserver_(path);
    }
    return true;
}

void FileUtils::setWriteObserver(WriteObserver observer) {
    writeObserver_ = std::move(observer);
}

}  // namespace eng
