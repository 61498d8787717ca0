// The key-value store: the game's settings and counters, booleans and 32-bit integers under
// string keys, kept in "settings.json" in the writable directory. Every change rewrites the file
// at once (atomically), so nothing needs saving when the app goes away; a batch folds the
// changes of one moment of play into one write. A file that is there but cannot be read is
// never replaced: the store then runs on its defaults, and what the file holds waits for a
// launch that can read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class KeyValueStore {
  public:
    using Value = std::variant<bool, std::int32_t>;
    using Entries = std::map<std::string, Value, std::less<>>;

    // The game writes a few hundred bytes; a longer file is not one it wrote, and reading,
    // keeping and rewriting it on every change would cost the player seconds. It is refused as
    // a file that cannot be read.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

    static KeyValueStore& shared();

    // The default only when the key is absent; a key of the other type logs a line and also
    // yields the default.
    bool getBool(std::string_view key, bool defaultValue);
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue);
    // Each set and remove that changes the store writes the whole store to its file before
    // returning (inside a batch: when the batch closes). Setting the value a key already holds
    // writes nothing, unless an earlier write failed.
    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, std::int32_t value);
    bool has(std::string_view key);
    void remove(std::string_view key);
    // Every entry, sorted by key.
    const Entries& entries();

    // While a batch is open, changes stay in memory; when the outermost one closes, they reach
    // the file in one write. Keep a batch to one handler: what it holds is lost if the app
    // dies before it closes.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // While held, changes stay in memory and the file is not written; releasing writes what was
    // held back (at once, or when the outermost batch closes). The game holds the store while
    // the saved round's file, whose board the stored score belongs to, cannot be written, so that
    // the disk never pairs a new score with an old board.
    void setWritesHeld(bool held);
    // Whether a change has not reached the file: held back, refused, or a write that failed.
    bool hasUnsavedChanges();
    // Writes what has not reached the file yet; true when the file holds every change.
    bool saveUnsaved();
    // The file was there but could not be read, or there is no writable directory: the store
    // runs on its defaults and leaves the file as it is, so this run saves nothing of it.
    bool leavesFileAlone();

    // Forgets what is in memory and reads the file of the current writable directory again,
    // as a new process would. The store loads itself on first use; call this after changing
    // the writable directory.
    void reload();
    // The file the store reads and writes (loading the store first if needed).
    const std::string& filePath();

  private:
    void ensureLoaded();
    void set(std::string_view key, Value value);
    void changed();
    void save();

    Entries entries_;
    std::string filePath_;
    bool loaded_ = false;
    int openBatches_ = 0;
    // Set by a change not yet on disk: held by a batch or by setWritesHeld, refused, or a write
    // that failed.
    bool unsaved_ = false;
    bool writesHeld_ = false;
    bool leavesFileAlone_ = false;
};

}  // namespace eng
