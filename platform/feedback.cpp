/*
 * Forwards both calls to the process-wide sound manager, creating it on first use.
 */
#include "platform/feedback.h"

#include "platform/sound_manager.h"

void playSoundEffect(std::string_view path) {
    SoundManager::getInstance().playEffect(path);
}

void playVibration() {
    SoundManager::getInstance().playVibrantion();
}
