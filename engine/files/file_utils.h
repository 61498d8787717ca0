// Where the game's files live: the read-only resource tree, searched along a list of folders,
// and the writable directory that holds the settings and the saved round.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum StoredFileState {
    STORED_FILE_READ,
    // Nothing is at the path.
    STORED_FILE_ABSENT,
    // Something is there, but it could not be read whole.
    STORED_FILE_UNREADABLE,
};

struct StoredFile {
    StoredFileState state = STORED_FILE_ABSENT;
    // The whole file, when it was read.
    std::string content;
    // Why it could not be read, when it could not.
    std::string problem;
};

class FileUtils {
  public:
    static FileUtils& shared();

    // The folder that relative search paths hang from, kept as an absolute path ending with
    // '/'; "" means the current directory.
    void setResourceRoot(std::string dir);
    const std::string& resourceRoot() const { return resourceRoot_; }

    // The folders tried, in order, for a relative name. Relative folders are taken under the
    // resource root, absolute ones as they are; "" stands for the root itself. The root is
    // always searched: it starts as the only entry, so folders added later come behind it, and
    // a list set without it gets it appended last.
    void setSearchPaths(std::vector<std::string> paths);
    // Appends behind the existing folders; a folder already listed keeps its place.
    void addSearchPath(std::string path);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // An absolute name as it is; otherwise the absolute path of the file under the first search
    // folder that holds a regular file of that name, or "" when none does.
    std::string fullPathFor(std::string_view name) const;
    // The absolute path of `name` taken relative to the folder that holds `file` (a sheet names
    // its image this way); an absolute `name` as it is.
    static std::string pathBeside(std::string_view file, std::string_view name);
    bool exists(std::string_view name) const;
    // Whole files found through fullPathFor; nothing (and a log line) when the name is not
    // found or cannot be read.
    std::optional<std::string> readText(std::string_view name) const;
    std::optional<std::vector<std::uint8_t>> readBytes(std::string_view name) const;
    // A whole file by its path; nothing when it is missing (silently) or unreadable (logged).
    std::optional<std::string> readFile(const std::string& path) const;
    // A file the game keeps between launches, told apart from no file at all: a file that is
    // there but cannot be read (no permission, an I/O error, too many open files, not a regular
    // file, more than `maxBytes` long) must not be taken for a fresh installation and replaced.
    // Nothing is logged; the caller knows what the file is for.
    StoredFile readStoredFile(const std::string& path, std::size_t maxBytes) const;

    // The writable directory, ending with '/', created with its parents when missing. It is the
    // directory set here when one is; else $TAVOLIN_DATA_DIR; else $XDG_DATA_HOME/tavolin/; else
    // $HOME/.local/share/tavolin/, the home being the user database's when HOME is unset.
    // Setting "" returns to the environment's choice, which is looked up anew on every call.
    // A directory it creates is private to the user (mode 0700). "" when there is none the game
    // may use: no home at all, or a directory that is not one, belongs to another user or lets
    // other users write to it (they could read the files, or put others in their place); nothing
    // is then read or saved, and a line is logged each time the reason changes.
    std::string writableDirectory() const;
    // What the last writableDirectory() found wrong with the directory ("" when nothing).
    const std::string& writableProblem() const { return writableProblem_; }
    void setWritableDirectory(std::string dir);

    // Replaces the file at `path` so that a reader (or a crash) sees either the old content or
    // the new one, never a mix: the bytes go to a temporary file in the same directory, which is
    // flushed to disk and renamed over the target. The temporary is always a new file of our
    // own, never something already at its name: a link planted there is removed, not followed. On
    // failure the temporary is removed, the old file is left whole, a line is logged and the result
    // is false.
    bool writeFileAtomically(const std::string& path, std::string_view bytes) const;
    // The flushes make a write outlast a power cut, not only a crash of the app. A writable
    // directory that is thrown away with the process (the headless runner's) can go without
    // them: the rename alone still shows a reader, or a killed process, the old file or the new.
    void setFlushesToDisk(bool flushes) { flushesToDisk_ = flushes; }
    // Hears the path of every atomic write that succeeded, after the rename. A platform whose
    // files live in memory (the browser's) copies them to lasting storage from here. An empty
    // function stops the calls.
    using WriteObserver = std::function<void(const std::string& path)>;
    void setWriteObserver(WriteObserver observer);

  private:
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_{""};
    std::string writableOverride_;
    // Why the last call found no writable directory, so that a reason is logged once.
    mutable std::string writableProblem_;
    WriteObserver writeObserver_;
    bool flushesToDisk_ = true;
};

}  // namespace eng
