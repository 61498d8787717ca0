#include "engine/files/file_utils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

// The home directory of the user the process runs as, from the user database: a process started
// without HOME still keeps its files in its own home, never in a directory others share.
std::string homeOfThisUser() {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found ||
        !isAbsolute(found->pw_dir ? found->pw_dir : "")) {
        return {};
    }
    return found->pw_dir;
}

struct DirectoryCheck {
    // Whether the game may keep its files there.
    bool usable = true;
    // What went wrong, for the log; "" when nothing did.
    std::string problem;
};

// Creates `dir` when it is missing, private to this user. A directory of another user, or one
// others may write to (a shared folder such as /tmp), is refused: they could read the player's
// files or put others in their place. An existing directory's mode is never changed, since it
// may be anything a user names (even "/"). One that cannot be created is still used: its files
// are then missing, and each write fails and says so.
DirectoryCheck prepareWritableDirectory(const std::string& dir) {
    const fs::path path = fs::path(dir).parent_path();
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return {true, std::string("cannot create it: ") + std::strerror(errno)};
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return {true, std::string("cannot look at it: ") + std::strerror(errno)};
    }
    if (!S_ISDIR(status.st_mode)) {
        return {false, "it is not a directory"};
    }
    if (status.st_uid != ::geteuid()) {
        return {false, "it belongs to another user (uid " + std::to_string(status.st_uid) +
                           "), not to this one (uid " + std::to_string(::geteuid()) + ")"};
    }
    // The group may write where users have groups of their own (Debian's umask 002); any user
    // may not.
    if ((status.st_mode & S_IWOTH) != 0) {
        return {false, "other users may write to it"};
    }
    return {};
}

// Reads what `fd` holds, at most `maxBytes`, into `file`.
void readWhole(int fd, std::size_t maxBytes, StoredFile& file) {
    auto unreadable = [&file](std::string problem) {
        file.state = STORED_FILE_UNREADABLE;
        file.problem = std::move(problem);
        file.content.clear();
    };
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return unreadable(std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return unreadable("not a regular file");
    }
    const auto tooLong = [maxBytes](std::uint64_t bytes) {
        return "it holds " + std::to_string(bytes) + " bytes, more than the " +
               std::to_string(maxBytes) + " such a file may hold";
    };
    if (std::uint64_t(status.st_size) > maxBytes) {
        return unreadable(tooLong(std::uint64_t(status.st_size)));
    }
    file.content.reserve(std::size_t(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return unreadable(std::strerror(errno));
        }
        // A file still growing while it is read is held to the same limit.
        if (std::size_t(got) > maxBytes - file.content.size()) {
            return unreadable(tooLong(file.content.size() + std::size_t(got)));
        }
        file.content.append(buffer, std::size_t(got));
    }
    file.state = STORED_FILE_READ;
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
    StoredFile file = readStoredFile(path, SIZE_MAX);
    if (file.state == STORED_FILE_UNREADABLE) {
        logf("FileUtils: cannot read '%s': %s", path.c_str(), file.problem.c_str());
    }
    if (file.state != STORED_FILE_READ) {
        return std::nullopt;
    }
    return std::move(file.content);
}

StoredFile FileUtils::readStoredFile(const std::string& path, std::size_t maxBytes) const {
    StoredFile file;
    // Non-blocking, so that a pipe in the file's place cannot hold the game up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) {
            file.state = STORED_FILE_UNREADABLE;
            file.problem = std::strerror(errno);
        }
        return file;
    }
    readWhole(fd, maxBytes, file);
    ::close(fd);
    return file;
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
    if (dir.empty()) {
        std::string home = environmentValue("HOME");
        if (home.empty()) {
            home = homeOfThisUser();
        }
        if (!home.empty()) {
            dir = withTrailingSlash(home) + ".local/share/tavolin";
        }
    }
    DirectoryCheck check{false, "no home directory to keep it in"};
    if (!dir.empty()) {
        dir = withTrailingSlash(std::move(dir));
        check = prepareWritableDirectory(dir);
    }
    if (check.problem != writableProblem_) {
        writableProblem_ = check.problem;
        if (!check.usable) {
            logf("FileUtils: no writable directory%s%s%s: %s; nothing is read from disk or saved",
                 dir.empty() ? "" : " '", dir.c_str(), dir.empty() ? "" : "'",
                 check.problem.c_str());
        } else if (!check.problem.empty()) {
            logf("FileUtils: the writable directory '%s': %s", dir.c_str(), check.problem.c_str());
        }
    }
    return check.usable ? dir : std::string();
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
    // most one stray file, which the next write of the same target removes. The temporary is
    // created exclusively, which also refuses a link at its name, so the bytes can only go to a
    // new file of ours: whatever is there is removed first (a link itself, not what it names).
    std::string temporary = (folder / ("." + target.filename().string() + ".tmp")).string();
    constexpr int CREATE_NEW = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    int fd = ::open(temporary.c_str(), CREATE_NEW, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0) {
        fd = ::open(temporary.c_str(), CREATE_NEW, 0600);
    }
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
