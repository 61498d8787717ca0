/*
 * Makes a uniquely named directory under the first usable parent folder and deletes the whole tree
 * on destruction; if creation fails, path_ stays empty and the destructor removes nothing.
 */
#include "engine/files/temporary_directory.h"

#include <cstdlib>
#include <filesystem>

namespace eng {

namespace {

std::filesystem::path temporaryParent() {
    std::error_code error;
    for (const char* name : {"TMPDIR", "XDG_RUNTIME_DIR"}) {
        const char* dir = std::getenv(name);
        if (dir && *dir && std::filesystem::is_directory(dir, error)) {
            return dir;
        }
    }
    if (std::filesystem::is_directory("/dev/shm", error)) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path(error);
}

}  // namespace

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (temporaryParent() / "tavolin-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the pattern must be writable.
    if (mkdtemp(pattern.data())) {
        path_ = pattern;
    }
}

TemporaryDirectory::~TemporaryDirectory() {
    if (!path_.empty()) {
        // With an error_code, a failed removal is not thrown out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

}  // namespace eng
