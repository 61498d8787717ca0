// The cells' exit animations: two variants for each colour, 40 frames each, registered once by
// name ("eliminateAnimation_3_a") so that a cleared cell finds its own.
#pragma once

// A variant whose frames are not all loaded is left out, with a log line.
void registerExitAnimations();
