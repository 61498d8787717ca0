// Sound effects through Web Audio: the browser decodes each MP3 once from the packed files and
// plays it with its own speed, pan and gain. Browsers start a page's audio suspended; the first
// touch, click or key unlocks it. Effects asked for while the audio is locked or paused are not
// kept for later: a burst of stale sounds on the first tap would be worse than silence.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"

namespace eng {

class WebAudioPlayer final : public AudioPlayer {
  public:
    WebAudioPlayer();
    ~WebAudioPlayer() override;
    WebAudioPlayer(const WebAudioPlayer&) = delete;
    WebAudioPlayer& operator=(const WebAudioPlayer&) = delete;

    // From inside an input event that lets a page start sound: lets the audio run unless the
    // game has paused it.
    void unlock();

    void stopEffect(int id) override;
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;

    // The paths the game asked to play since the previous call, in order, as it gave them.
    std::vector<std::string> takePlayed();

  protected:
    void preloadEffect(const std::string& path) override;
    int startEffect(const AudioEffect& effect) override;

  private:
    // The file's full path, handed to the browser to decode on first use; "" (logged once per
    // path) when the file is not among the resources.
    std::string decodedPathFor(const std::string& path);

    std::set<std::string> handedOver_;
    std::set<std::string> reportedMissing_;
    std::vector<std::string> played_;
    bool unlocked_ = false;
    bool paused_ = false;
    int nextId_ = 1;
};

}  // namespace eng
