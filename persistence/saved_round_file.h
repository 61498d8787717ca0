// The saved round's file, "blockgame.json" in the writable directory. It is replaced whole on
// every save, so a crash during a save leaves the previous round readable.
#pragma once

#include <optional>
#include <string>

#include "persistence/saved_round.h"

// Built anew on each call, since the writable directory may change (tests, the runner).
std::string savedRoundPath();

// Replaces the file with the round's text; false, with a log line and the old file left as it
// was, when the file cannot be written.
bool writeSavedRound(const SavedRound& round);

// The file's whole text; nothing when there is no file (silently) or it cannot be read (logged).
std::optional<std::string> readSavedRoundFile();
