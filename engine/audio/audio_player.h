// Sound effects: short files played alongside each other, with the pause and resume that follow
// the app into the background and back. Backends implement the protected hooks behind preload and
// playEffect, which check their values first, so every player sees only usable requests.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// One request to play an effect, after the checks of AudioPlayer::playEffect.
struct AudioEffect {
    std::string path;
    bool loop = false;
    // Playback speed and pitch together; 1 plays the file as recorded.
    float pitch = 1;
    // -1 full left, 0 centre, 1 full right.
    float pan = 0;
    // 0 silent, 1 the file's own loudness.
    float gain = 1;

    bool operator==(const AudioEffect&) const = default;
};

class AudioPlayer {
  public:
    virtual ~AudioPlayer() = default;

    // Decodes a file ahead of its first play so that the play starts without delay.
    void preload(std::string_view path);
    // Returns an id for stopEffect, or -1 when nothing was started. An empty path is refused;
    // a pitch that is not above 0 becomes 1; pan is clamped to [-1, 1] and gain to [0, 1];
    // each correction is logged.
    int playEffect(std::string_view path, bool loop = false, float pitch = 1, float pan = 0,
                   float gain = 1);
    // Ids that never were or no longer are playing (-1 among them) are ignored.
    virtual void stopEffect(int id) = 0;
    // Pausing twice and resuming once resumes: the state is a switch, not a count.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void stopAll() = 0;

  protected:
    virtual void preloadEffect(const std::string& path) = 0;
    virtual int startEffect(const AudioEffect& effect) = 0;
};

// The player in use. Until an app installs one, a silent player answers: it plays nothing and
// returns -1.
AudioPlayer& audioPlayer();
// The app keeps ownership; pass null to go back to the silent player.
void setAudioPlayer(AudioPlayer* player);

}  // namespace eng
