// What the game must show when it starts on the files a kill left: the store's entries as the
// store's file holds them, the board and the tray's shapes as the round's file holds them, the
// score and the best score as stored, and not one complaint about either file in its log.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "tests/crash_safety/data_files.h"

namespace crash {

// Each way in which `dump`, the first dump of a game started on `files` in `dataDir`, differs
// from what the files hold, in words; empty when the game restored them exactly.
std::vector<std::string> restoreProblems(const rapidjson::Value& dump, const DataFiles& files,
                                         const std::string& dataDir);

// The log lines of a dump that complain about the data: lines naming the data directory (every
// complaint about a file names its path) or any of the store's and the restore's complaints.
std::vector<std::string> dataComplaints(const rapidjson::Value& dump, const std::string& dataDir);

}  // namespace crash
