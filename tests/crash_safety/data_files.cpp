/*
 * Takes byte-for-byte snapshots of the two data files, puts a snapshot back on disk, and lists the
 * leftovers of interrupted writes. Reading, writing and describing walk the same list of names,
 * which are also the snapshot's keys. Finding what one run left takes two listings, one before it
 * and one after, which are then compared.
 */
#include "tests/crash_safety/data_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace crash {
namespace {

constexpr const char* TRACKED[] = {STORE_FILE, ROUND_FILE};

// An empty file gives true with empty content, while false means it could not be opened; that
// keeps empty apart from absent.
bool readWhole(const std::string& path, std::string& content) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    char buffer[8192];
    std::size_t got = 0;
    content.clear();
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        content.append(buffer, got);
    }
    std::fclose(file);
    return true;
}

}  // namespace

DataFiles readDataFiles(const std::string& dir) {
    DataFiles files;
    for (const char* name : TRACKED) {
        std::string content;
        if (readWhole(dir + "/" + name, content)) {
            files.contents[name] = std::move(content);
        }
    }
    return files;
}

bool writeDataFiles(const std::string& dir, const DataFiles& files) {
    for (const char* name : TRACKED) {
        const std::string path = dir + "/" + name;
        auto found = files.contents.find(name);
        if (found == files.contents.end()) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(found->second.data(), std::streamsize(found->second.size()));
        // Output is buffered, so a failed write may show only once flushed; a file that did not
        // open fails here too.
        if (!out.flush()) {
            return false;
        }
    }
    return true;
}

std::vector<TemporaryFile> temporaryFiles(const std::string& dir) {
    std::vector<TemporaryFile> found;
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) {
        return found;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        // More than five characters leaves room for a name between the dot and ".tmp": ".a.tmp"
        // passes, "..tmp" does not. The length test comes first, or the subtraction would wrap on
        // very short names.
        const bool temporary =
            name.size() > 5 && name.front() == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0;
        struct stat status {};
        if (!temporary || ::stat((dir + "/" + name).c_str(), &status) != 0) {
            continue;
        }
        found.push_back({name, status.st_ino, status.st_size,
                         status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec});
    }
    ::closedir(listing);
    // The directory is read in no fixed order, so sorting makes listings repeatable.
    std::sort(found.begin(), found.end(),
              [](const TemporaryFile& a, const TemporaryFile& b) { return a.name < b.name; });
    return found;
}

std::vector<TemporaryFile> newTemporaryFiles(const std::vector<TemporaryFile>& before,
                                             const std::vector<TemporaryFile>& after) {
    std::vector<TemporaryFile> fresh;
    for (const TemporaryFile& file : after) {
        // All four fields count, so a file rewritten under its old name is fresh when its inode,
        // size or time differs.
        if (std::find(before.begin(), before.end(), file) == before.end()) {
            fresh.push_back(file);
        }
    }
    return fresh;
}

std::string describe(const DataFiles& files) {
    std::string text;
    for (const char* name : TRACKED) {
        auto found = files.contents.find(name);
        text += std::string("  ") + name + ": ";
        text += found == files.contents.end() ? "(absent)" : found->second;
        text += "\n";
    }
    return text;
}

}  // namespace crash
