/*
 * Halts and restarts the shared director's animation and the audio together; an override that
 * skips these defaults must handle both.
 */
#include "engine/backend/web/web_lifecycle.h"

#include "engine/audio/audio_player.h"
#include "engine/scene/director.h"

namespace eng {

void WebLifecycle::onBackground() {
    Director::shared().stopAnimation();
    audioPlayer().pauseAll();
}

void WebLifecycle::onForeground() {
    Director::shared().startAnimation();
    audioPlayer().resumeAll();
}

}  // namespace eng
