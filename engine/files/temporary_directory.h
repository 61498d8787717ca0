// A throwaway data directory, removed with everything in it when it goes: for a run that must
// not touch the player's own files (a replay, a watched recording, a script).
#pragma once

#include <string>

namespace eng {

class TemporaryDirectory {
  public:
    // Makes a new directory named "tavolin-XXXXXX" in the folder the user named in TMPDIR, else
    // in one kept in memory (the session's runtime folder, then /dev/shm), where the game's many
    // small atomic writes cost a fraction of a disk's. path() is "" when none could be made.
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace eng
