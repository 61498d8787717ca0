/*
 * Gives each effect a number and passes it to the page's Web Audio script, which does the decoding
 * and playing. Two flags decide whether sound may run: unlocked_, set for good by the first
 * unlock, and paused_, switched by pauseAll and resumeAll. Both must allow it, in whichever order
 * they change.
 */
#include "engine/backend/web/web_audio_player.h"

#include "engine/core/log.h"
#include "engine/files/file_utils.h"

// web_audio.js
extern "C" {
int tavolinAudioOpen();
void tavolinAudioDecode(const char* fullPath);
void tavolinAudioPlay(int id, const char* fullPath, int loop, float pitch, float pan, float gain);
void tavolinAudioStop(int id);
void tavolinAudioStopAll();
void tavolinAudioSuspend();
void tavolinAudioResume();
void tavolinAudioClose();
}

namespace eng {

WebAudioPlayer::WebAudioPlayer() {
    if (!tavolinAudioOpen()) {
        logLine("audio: this browser has no Web Audio; sound effects are silent");
    }
}

WebAudioPlayer::~WebAudioPlayer() {
    tavolinAudioClose();
}

void WebAudioPlayer::unlock() {
    unlocked_ = true;
    if (!paused_) {
        tavolinAudioResume();
    }
}

std::string WebAudioPlayer::decodedPathFor(const std::string& path) {
    std::string fullPath = FileUtils::shared().fullPathFor(path);
    if (fullPath.empty()) {
        // insert reports true only for a path not yet in the set, which keeps a sound asked for
        // repeatedly from filling the log.
        if (reportedMissing_.insert(path).second) {
            logf("audio: '%s' is not among the resources", path.c_str());
        }
        return {};
    }
    if (handedOver_.insert(fullPath).second) {
        tavolinAudioDecode(fullPath.c_str());
    }
    return fullPath;
}

void WebAudioPlayer::preloadEffect(const std::string& path) {
    decodedPathFor(path);
}

int WebAudioPlayer::startEffect(const AudioEffect& effect) {
    // Noted before any check, so takePlayed also lists effects that were missing, locked out or
    // paused.
    played_.push_back(effect.path);
    const std::string fullPath = decodedPathFor(effect.path);
    if (fullPath.empty()) {
        return -1;
    }
    const int id = nextId_++;
    // The effect is dropped, yet the caller still gets a valid number; -1 is kept for a missing
    // file.
    if (!unlocked_ || paused_) {
        return id;
    }
    tavolinAudioPlay(id, fullPath.c_str(), effect.loop ? 1 : 0, effect.pitch, effect.pan,
                     effect.gain);
    return id;
}

void WebAudioPlayer::stopEffect(int id) {
    // Numbers start at 1, so the -1 of a failed start is ignored here.
    if (id > 0) {
        tavolinAudioStop(id);
    }
}

void WebAudioPlayer::pauseAll() {
    paused_ = true;
    tavolinAudioSuspend();
}

void WebAudioPlayer::resumeAll() {
    paused_ = false;
    if (unlocked_) {
        tavolinAudioResume();
    }
}

void WebAudioPlayer::stopAll() {
    tavolinAudioStopAll();
}

std::vector<std::string> WebAudioPlayer::takePlayed() {
    std::vector<std::string> taken;
    taken.swap(played_);
    return taken;
}

}  // namespace eng
