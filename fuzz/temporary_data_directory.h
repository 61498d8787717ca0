// A fresh writable directory for a fuzz target's files: made under TMPDIR (scripts/fuzz.sh
// points it at a tmpfs, where synced writes cost little), set as the engine's writable directory
// and removed with everything in it when the process exits.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/files/file_utils.h"

namespace fuzz {

class TemporaryDataDirectory {
  public:
    explicit TemporaryDataDirectory(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path_ = pattern + "/";
        eng::FileUtils::shared().setWritableDirectory(path_);
    }
    ~TemporaryDataDirectory() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TemporaryDataDirectory(const TemporaryDataDirectory&) = delete;
    TemporaryDataDirectory& operator=(const TemporaryDataDirectory&) = delete;

    // Ends with '/'.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace fuzz
