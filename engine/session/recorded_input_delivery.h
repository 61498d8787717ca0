// A recorded input given to the game again, through the input feed as the platform gave it.
#pragma once

#include "engine/session/recording_reader.h"

namespace eng {

// Passes the feed even while live input is held back.
void deliverRecordedInput(const RecordedInput& input);

}  // namespace eng
