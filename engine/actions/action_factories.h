// The actions the game composes. Each returns a new, autoreleased action: run it on a node or
// hand it to a composite, which retains it. Durations are in seconds, angles in degrees.
#pragma once

#include <functional>
#include <vector>

#include "engine/actions/action.h"
#include "engine/assets/animation.h"
#include "engine/core/geometry.h"

namespace eng {

Action* moveTo(float duration, Vec2 position);
Action* moveBy(float duration, Vec2 delta);
Action* scaleTo(float duration, float scale);
Action* scaleTo(float duration, float scaleX, float scaleY);
// Multiplies the scale the node has when the action starts.
Action* scaleBy(float duration, float scale);
Action* scaleBy(float duration, float scaleX, float scaleY);
// Turns linearly from the node's rotation at the start to `angle`, the long way if it is longer.
Action* rotateTo(float duration, float angle);
Action* rotateBy(float duration, float angle);
// Opacity and colour channels are interpolated and truncated to whole numbers.
Action* fadeTo(float duration, unsigned char opacity);
Action* fadeIn(float duration);
Action* fadeOut(float duration);
Action* tintTo(float duration, Color3B color);
// Adds to each channel of the colour at the start; results are clamped to 0..255.
Action* tintBy(float duration, short deltaRed, short deltaGreen, short deltaBlue);
Action* delay(float duration);
Action* callFunc(std::function<void()> function);
// Runs the actions one after another; null entries are logged and skipped.
Action* sequence(std::vector<Action*> actions);
// Runs the actions together; it lasts as long as the longest.
Action* spawn(std::vector<Action*> actions);
// Plays `action` `times` times in a row; the time left over by one play starts the next.
Action* repeat(Action* action, unsigned times);
Action* repeatForever(Action* action);
// Plays `action` with its progress eased as 1 − (1 − t)³. An action that never ends is logged
// and returned uneased.
Action* easeOutCubic(Action* action);
// Shows the animation's frames on a sprite: frame i during [i·d, (i+1)·d) for d the delay per
// frame. On a node that is not a sprite it logs once and does nothing.
Action* animate(Animation* animation);
Action* show();
Action* hide();
// Removes the node from its parent, stopping its actions and callbacks.
Action* removeSelf();

}  // namespace eng
