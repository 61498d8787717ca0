/*
 * Stopping or restarting the shared director comes before pausing or resuming sound, and both
 * handlers work without state of their own.
 */
#include "engine/backend/sdl/desktop_lifecycle.h"

#include "engine/audio/audio_player.h"
#include "engine/scene/director.h"

namespace eng {

void DesktopLifecycle::onBackground() {
    Director::shared().stopAnimation();
    audioPlayer().pauseAll();
}

void DesktopLifecycle::onForeground() {
    Director::shared().startAnimation();
    audioPlayer().resumeAll();
}

}  // namespace eng
