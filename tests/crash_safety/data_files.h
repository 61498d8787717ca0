// What a kill can damage in a data directory: the key-value store's file and the saved round's
// file, byte for byte, and the temporary files that an interrupted write leaves beside them.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace crash {

inline constexpr const char* STORE_FILE = "settings.json";
inline constexpr const char* ROUND_FILE = "blockgame.json";

// The two files by name; a file that is absent has no entry.
struct DataFiles {
    std::map<std::string, std::string> contents;

    bool operator==(const DataFiles&) const = default;
};

DataFiles readDataFiles(const std::string& dir);
// Makes `dir` hold exactly `files` (and nothing else of the two), written plainly: it serves
// the reference runs, which nothing kills.
bool writeDataFiles(const std::string& dir, const DataFiles& files);

// A temporary file of an atomic write, told apart from an older one of the same name by its
// inode, size and modification time.
struct TemporaryFile {
    std::string name;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNanoseconds = 0;

    bool operator==(const TemporaryFile&) const = default;
};

// The entries named ".NAME.tmp", sorted by name.
std::vector<TemporaryFile> temporaryFiles(const std::string& dir);

// Those of `after` that are not in `before`: left by writes that began in between.
std::vector<TemporaryFile> newTemporaryFiles(const std::vector<TemporaryFile>& before,
                                             const std::vector<TemporaryFile>& after);

// The files as they would read in a failure message, one per line, absent ones named so.
std::string describe(const DataFiles& files);

}  // namespace crash
