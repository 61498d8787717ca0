/*
 * Numbers each started effect and notes it in up to three lists: the history, the paths not yet
 * taken and the loops still running.
 */
#include "engine/backend/headless/recording_audio_player.h"

#include <algorithm>

namespace eng {

int RecordingAudioPlayer::startEffect(const AudioEffect& effect) {
    int id = nextId_++;
    if (keepsHistory_) {
        plays_.push_back({id, effect});
    }
    notTaken_.push_back(effect.path);
    if (effect.loop) {
        loopsPlaying_.push_back(id);
    }
    return id;
}

void RecordingAudioPlayer::stopEffect(int id) {
    std::erase(loopsPlaying_, id);
}

void RecordingAudioPlayer::stopAll() {
    loopsPlaying_.clear();
}

std::vector<std::string> RecordingAudioPlayer::takePlayed() {
    // The swap empties the pending list, so each path is handed out once.
    std::vector<std::string> taken;
    taken.swap(notTaken_);
    return taken;
}

}  // namespace eng
