// What a command may do through the runner while it runs. Every frame and every touch is an
// event of the run, after which the runner checks the game's invariants when it is asked to.
#pragma once

#include <string>

#include "apps/headless/script.h"
#include "engine/core/geometry.h"

namespace runner {

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

class RunnerControls {
  public:
    virtual ~RunnerControls() = default;

    // Advances the manual clock by whole frames, stopping early once an invariant has broken.
    virtual void advance(int frames) = 0;
    // One event of the runner's single finger, through the engine's touch dispatcher.
    virtual void touch(TouchPhase phase, eng::Vec2 point) = 0;
    // An event the command made by other means (text typed into a field).
    virtual void eventDone() = 0;
    // Runs one command as its script line would; false with `error` set when it cannot.
    virtual bool runCommand(const Command& command, std::string& error) = 0;
    // True once an invariant has broken: a long command stops where it is.
    virtual bool halted() const = 0;
};

}  // namespace runner
