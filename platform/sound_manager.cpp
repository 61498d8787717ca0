/*
 * Keeps the mute switches in memory, so that playing a sound or vibrating tests a flag instead of
 * the settings store. The constructor fills the flags and each setter updates flag and store
 * together. The process-wide instance sits behind a slot shared by getInstance and resetInstance.
 */
#include "platform/sound_manager.h"

#include "engine/audio/audio_player.h"
#include "persistence/settings_keys.h"
#include "platform/host_bridge.h"

namespace {

// Returned by reference so that getInstance can fill the pointer in; looking at the slot creates
// no manager.
SoundManager*& instanceSlot() {
    static SoundManager* instance = nullptr;
    return instance;
}

}  // namespace

SoundManager& SoundManager::getInstance() {
    SoundManager*& instance = instanceSlot();
    if (!instance) {
        instance = new SoundManager();
    }
    return *instance;
}

// Does nothing before the first getInstance, which will read the switches itself.
void SoundManager::resetInstance() {
    // Assigned in place, so that references taken earlier stay valid.
    if (SoundManager* instance = instanceSlot()) {
        *instance = SoundManager();
    }
}

SoundManager::SoundManager()
    : effectMute(settings::read(settings::KEY_EFFECT_MUTE)),
      musicMute(settings::read(settings::KEY_MUSIC_MUTE)),
      vibrateOff(settings::read(settings::KEY_IS_CLOSE_VIBRATE)) {}

void SoundManager::playEffect(std::string_view path) {
    if (!effectMute) {
        eng::audioPlayer().playEffect(path, false, 1.0f, 0.0f, 1.0f);
    }
}

void SoundManager::playVibrantion() {
    if (!vibrateOff) {
        vibrate();
    }
}

void SoundManager::setEffectMute(bool mute) {
    effectMute = mute;
    settings::write(settings::KEY_EFFECT_MUTE, mute);
}

void SoundManager::setMusicMute(bool mute) {
    musicMute = mute;
    settings::write(settings::KEY_MUSIC_MUTE, mute);
}

void SoundManager::setVibrateOff(bool off) {
    vibrateOff = off;
    settings::write(settings::KEY_IS_CLOSE_VIBRATE, off);
}
