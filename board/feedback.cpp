// Plays sounds straight through the audio player and only logs vibration until the sound
// manager and the host bridge take these over.
#include "board/feedback.h"

#include "engine/audio/audio_player.h"
#include "engine/core/log.h"

void playSoundEffect(std::string_view path) {
    eng::audioPlayer().playEffect(path);
}

void playVibration() {
    eng::logLine("vibrate");
}
