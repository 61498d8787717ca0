// The saved round's file, "blockgame.json" in the writable directory. It is replaced whole on
// every save, so a crash during a save leaves the previous round readable.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "persistence/saved_round.h"

// The game writes at most a few kilobytes (three pieces and 64 cells); a longer file is not one
// it wrote and is not read.
inline constexpr std::size_t SAVED_ROUND_MAX_BYTES = 64 * 1024;

// Built anew on each call, since the writable directory may change (tests, the runner); "" when
// there is no writable directory.
std::string savedRoundPath();

// Replaces the file with the round's text; false, with a log line and the old file left as it
// was, when the file cannot be written.
bool writeSavedRound(const SavedRound& round);

// The file's whole text; nothing when there is no file (silently) or it cannot be read (logged).
std::optional<std::string> readSavedRoundFile();
