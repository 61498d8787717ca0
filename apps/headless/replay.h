// Plays a recorded session in the runner: the start rebuilt from the recording (its data files,
// seed, start scene and view), every frame with its recorded frame time after the input
// delivered before it, through the input feed as the platform delivered it, and then the dump.
// A recording that holds its final state must end in the same game state.
#pragma once

#include <ostream>

#include "apps/headless/runner_options.h"

namespace runner {

// The exit status: 0 when the recording played (to its end, or to the last whole frame of a
// recording cut short); 1 when the final state differs or the game failed; 2 when the recording
// cannot be read or is refused, or there is no writable directory for its files.
int runReplay(const RunnerOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace runner
