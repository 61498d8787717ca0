// The headless build's audio player: plays nothing and remembers everything it was asked, so
// tests and the scripted runner can read which sounds the game played and when it paused them.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_player.h"

namespace eng {

class RecordingAudioPlayer final : public AudioPlayer {
  public:
    struct Play {
        int id = 0;
        AudioEffect effect;

        bool operator==(const Play&) const = default;
    };

    RecordingAudioPlayer() = default;
    // Without history, plays() stays empty: a long run keeps only what takePlayed() has not
    // taken yet.
    explicit RecordingAudioPlayer(bool keepsHistory) : keepsHistory_(keepsHistory) {}

    void stopEffect(int id) override;
    void pauseAll() override { paused_ = true; }
    void resumeAll() override { paused_ = false; }
    void stopAll() override;

    // Every play since the player was made, in order, with its settings as the player got them.
    const std::vector<Play>& plays() const { return plays_; }
    // The paths played since the previous call, in order.
    std::vector<std::string> takePlayed();
    const std::vector<std::string>& preloads() const { return preloads_; }
    bool paused() const { return paused_; }
    // The looping effects started and not stopped yet; one-shot effects are never counted as
    // playing, since the recorder has no clock to end them by.
    const std::vector<int>& loopsPlaying() const { return loopsPlaying_; }

  protected:
    void preloadEffect(const std::string& path) override { preloads_.push_back(path); }
    int startEffect(const AudioEffect& effect) override;

  private:
    std::vector<Play> plays_;
    std::vector<std::string> notTaken_;
    std::vector<std::string> preloads_;
    std::vector<int> loopsPlaying_;
    bool keepsHistory_ = true;
    bool paused_ = false;
    int nextId_ = 1;
};

}  // namespace eng
