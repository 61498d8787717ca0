// Sound effects through SDL2_mixer: MP3 and WAV files decoded once and kept, played on a pool of
// mixing channels, each with its own pan and gain. Without an audio device the player says so
// once and stays silent.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/audio_player.h"

namespace eng {

class MixerAudioPlayer final : public AudioPlayer {
  public:
    // Effects that can sound at once; a play beyond them is dropped.
    static constexpr int CHANNELS = 32;

    // Opens the audio device (SDL's audio driver, as $SDL_AUDIODRIVER may choose).
    MixerAudioPlayer();
    ~MixerAudioPlayer() override;
    MixerAudioPlayer(const MixerAudioPlayer&) = delete;
    MixerAudioPlayer& operator=(const MixerAudioPlayer&) = delete;

    bool isOpen() const { return open_; }

    void stopEffect(int id) override;
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;

  protected:
    void preloadEffect(const std::string& path) override;
    int startEffect(const AudioEffect& effect) override;

  private:
    // The decoded sound of a file, or null (logged once) when it cannot be found or decoded.
    Mix_Chunk* chunkFor(const std::string& path);
    // The sound resampled so that it plays at `pitch` times its speed, made once per pitch.
    Mix_Chunk* pitchedChunk(const std::string& path, Mix_Chunk* chunk, float pitch);

    bool open_ = false;
    bool paused_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int outputChannels_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;
    // Keyed by path and pitch in hundredths.
    std::map<std::pair<std::string, int>, Mix_Chunk*> pitched_;
    // The id of the effect each channel played last.
    std::vector<int> channelIds_ = std::vector<int>(CHANNELS, 0);
    int nextId_ = 1;
};

}  // namespace eng
