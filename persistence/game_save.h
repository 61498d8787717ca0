// The saved game as one: the round's file and the key-value store beside it, whose "score" and
// "highScore" belong to the board in that file. The store is written only once the round's file
// holds the same moment, so a round that cannot be written never leaves the new score with the
// old board (whose pieces would then score again); the failed save is kept and written again,
// as it was, by retry(). When either file is there but cannot be read, neither is written in
// this run, so that what they held is still there for a launch that can read them.
#pragma once

#include <optional>
#include <string>

#include "engine/files/file_utils.h"
#include "persistence/saved_round.h"

class GameSave {
  public:
    static GameSave& shared();

    // The round's file at `path` (savedRoundPath()), at most SAVED_ROUND_MAX_BYTES. A file that
    // is there but cannot be read is logged, and then left as it is by every save of this run
    // until a read succeeds.
    eng::StoredFile read(const std::string& path);
    // Writes the round; then the store writes what it holds (at once, or when the outermost
    // batch closes). False when the round did not reach the disk: it is kept for retry(), and
    // the store holds its changes back until a save of the round succeeds.
    bool save(const SavedRound& round);
    // Writes the kept round again, then whatever the store holds; true when both files hold
    // everything.
    bool retry();
    // Whether something of the game has not reached the disk, or cannot in this run.
    bool isBehind();

  private:
    std::optional<SavedRound> unsaved_;
    bool roundFileLeftAlone_ = false;
};
