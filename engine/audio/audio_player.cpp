#include "engine/audio/audio_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {
namespace {

class SilentAudioPlayer final : public AudioPlayer {
  public:
    void stopEffect(int) override {}
    void pauseAll() override {}
    void resumeAll() override {}
    void stopAll() override {}

  protected:
    void preloadEffect(const std::string&) override {}
    int startEffect(const AudioEffect&) override { return -1; }
};

SilentAudioPlayer& silentPlayer() {
    static SilentAudioPlayer player;
    return player;
}

AudioPlayer* currentPlayer = nullptr;

// Clamps `value` into [low, high], treating NaN as `fallback`; logs when it had to change it.
float corrected(float value, float low, float high, float fallback, const char* what,
                std::string_view path) {
    float fixed = std::isnan(value) ? fallback : std::clamp(value, low, high);
    if (fixed != value) {
        logf("audio: %s %g of \"%.*s\" corrected to %g", what, double(value), int(path.size()),
             path.data(), double(fixed));
    }
    return fixed;
}

}  // namespace

void AudioPlayer::preload(std::string_view path) {
    if (path.empty()) {
        logLine("audio: preload of an empty path ignored");
        return;
    }
    preloadEffect(std::string(path));
}

int AudioPlayer::playEffect(std::string_view path, bool loop, float pitch, float pan, float gain) {
    if (path.empty()) {
        logLine("audio: play of an empty path ignored");
        return -1;
    }
    AudioEffect effect;
    effect.path = std::string(path);
    effect.loop = loop;
    // A pitch at or below zero (or not finite) has no meaning, so it falls back to the recorded
    // speed rather than to the nearest legal value.
    effect.pitch = std::isfinite(pitch) && pitch > 0 ? pitch : 1;
    if (effect.pitch != pitch) {
        logf("audio: pitch %g of \"%.*s\" corrected to 1", double(pitch), int(path.size()),
             path.data());
    }
    effect.pan = corrected(pan, -1, 1, 0, "pan", path);
    effect.gain = corrected(gain, 0, 1, 1, "gain", path);
    return startEffect(effect);
}

AudioPlayer& audioPlayer() {
    return currentPlayer ? *currentPlayer : silentPlayer();
}

void setAudioPlayer(AudioPlayer* player) {
    currentPlayer = player;
}

}  // namespace eng
