/*
 * Keeps the effect, music and vibration switches both in memory and in the key-value store. The
 * constructor loads them, each setter writes both places, and the play methods ask only the copy
 * in memory, so a key changed in the store by other means goes unnoticed until resetInstance
 * builds the values anew.
 */
#include "shell/sound_manager.h"

#include "engine/audio/audio_player.h"
#include "engine/store/key_value_store.h"
#include "platform/host_bridge.h"

namespace {

constexpr std::string_view KEY_EFFECT_MUTE = "effectMute";
constexpr std::string_view KEY_MUSIC_MUTE = "musicMute";
// Worded as a refusal: true means vibration is off, so the false default for an absent key leaves
// it on.
constexpr std::string_view KEY_VIBRATE_OFF = "isCloseVibrate";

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

void SoundManager::resetInstance() {
    // Assigned in place, so that references taken earlier stay valid.
    if (SoundManager* instance = instanceSlot()) {
        *instance = SoundManager();
    }
}

SoundManager::SoundManager() {
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    effectMute = store.getBool(KEY_EFFECT_MUTE, false);
    musicMute = store.getBool(KEY_MUSIC_MUTE, false);
    vibrateOff = store.getBool(KEY_VIBRATE_OFF, false);
}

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
    eng::KeyValueStore::shared().setBool(KEY_EFFECT_MUTE, mute);
}

void SoundManager::setMusicMute(bool mute) {
    // Only records the choice; this call does not itself stop or start music.
    musicMute = mute;
    eng::KeyValueStore::shared().setBool(KEY_MUSIC_MUTE, mute);
}

void SoundManager::setVibrateOff(bool off) {
    vibrateOff = off;
    eng::KeyValueStore::shared().setBool(KEY_VIBRATE_OFF, off);
}
