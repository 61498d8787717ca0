// The game's part of a recording's start block: what a session starts from besides its input,
// taken just before start-up. Recording chooses the seed of the shared random engine itself,
// since a seed drawn from the device could not be known afterwards.
#pragma once

#include <string>

#include "engine/session/recording_start.h"

// The store's file and the saved round's file as they are now, the view's frame size, and a new
// seed, with which the shared random engine is seeded at once. The app names its build and
// platform.
eng::RecordingStart takeSessionStart(std::string version, std::string platform);
