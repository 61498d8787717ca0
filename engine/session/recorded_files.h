// The data directory's files of a recording's start, written where a replay or a watched
// recording runs: into the data directory and nowhere else.
#pragma once

#include <string>

#include "engine/session/recording_start.h"

namespace eng {

// Writes each of the start's files into the writable directory, replacing what is there.
// False with `error` set when there is no writable directory the game may use (a replay must
// not fall back to the current one), when a name is not one of the data directory's files, or
// when a write fails; files written before the failure stay.
bool writeRecordedFiles(const RecordingStart& start, std::string& error);

}  // namespace eng
