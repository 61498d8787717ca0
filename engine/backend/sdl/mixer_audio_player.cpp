/*
 * Decodes each file once, makes a resampled copy for each further pitch, and plays the result on a
 * free mixer channel under a rising id. Both caches also remember failures as null, so a bad file
 * is tried and logged once. Channels play straight from the cached chunks, which therefore live
 * until the destructor. channelIds_ links a channel to its latest effect, so that a stop by id can
 * find it.
 */
#include "engine/backend/sdl/mixer_audio_player.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"

namespace eng {

MixerAudioPlayer::MixerAudioPlayer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf("audio: no audio device (%s); sound is off", SDL_GetError());
        return;
    }
    // Failure here is not fatal: the device still opens and WAV files play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        logf("audio: no MP3 decoder (%s); MP3 effects stay silent", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logf("audio: no audio device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device may open with other values than those requested, and the pitch conversion needs
    // the real ones.
    Mix_QuerySpec(&frequency_, &format_, &outputChannels_);
    Mix_AllocateChannels(CHANNELS);
    open_ = true;
}

MixerAudioPlayer::~MixerAudioPlayer() {
    if (!open_) {
        return;
    }
    // Playback stops first, so that no channel reads samples while they are freed.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    for (auto& [key, chunk] : pitched_) {
        if (chunk) {
            // Its samples were allocated here, not by the mixer.
            SDL_free(chunk->abuf);
            chunk->abuf = nullptr;
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioPlayer::chunkFor(const std::string& path) {
    if (auto found = chunks_.find(path); found != chunks_.end()) {
        return found->second;
    }
    Mix_Chunk* chunk = nullptr;
    const std::string file = FileUtils::shared().fullPathFor(path);
    if (file.empty()) {
        logf("audio: sound '%s' not found", path.c_str());
    } else if (!(chunk = Mix_LoadWAV(file.c_str()))) {
        logf("audio: cannot decode '%s': %s", file.c_str(), Mix_GetError());
    }
    chunks_.emplace(path, chunk);
    return chunk;
}

Mix_Chunk* MixerAudioPlayer::pitchedChunk(const std::string& path, Mix_Chunk* chunk, float pitch) {
    // Rounding bounds the number of copies: 1.004 becomes 100 and uses the original, 1.257 becomes
    // 126.
    const int hundredths = int(std::lround(pitch * 100));
    if (hundredths == 100) {
        return chunk;
    }
    auto key = std::make_pair(path, hundredths);
    if (auto found = pitched_.find(key); found != pitched_.end()) {
        // Null: that pitch could not be made, and the sound plays as recorded.
        return found->second ? found->second : chunk;
    }
    // Taking the samples as if recorded faster and converting back to the device's rate plays
    // them higher and shorter, as a tape played faster would.
    Mix_Chunk* pitched = nullptr;
    SDL_AudioCVT convert;
    // At 44100 Hz a pitch of 1.5 gives a source rate of 66150, so the converted sound has two
    // thirds of the samples.
    const int sourceRate = std::max(1, frequency_ * hundredths / 100);
    if (SDL_BuildAudioCVT(&convert, format_, Uint8(outputChannels_), sourceRate, format_,
                          Uint8(outputChannels_), frequency_) >= 0) {
        convert.len = int(chunk->alen);
        // The conversion works in place and may grow the data on its way, hence len_mult.
        convert.buf = static_cast<Uint8*>(SDL_malloc(std::size_t(convert.len) * convert.len_mult));
        if (convert.buf) {
            SDL_memcpy(convert.buf, chunk->abuf, chunk->alen);
            // The new chunk points at this buffer without copying it, so the buffer is freed here
            // only on failure.
            if (SDL_ConvertAudio(&convert) == 0 &&
                (pitched = Mix_QuickLoad_RAW(convert.buf, Uint32(convert.len_cvt)))) {
                pitched->volume = chunk->volume;
            } else {
                SDL_free(convert.buf);
            }
        }
    }
    if (!pitched) {
        logf("audio: cannot change the pitch of '%s' to %g; it plays as recorded", path.c_str(),
             double(pitch));
        pitched = chunk;
    }
    // A fallback is stored as null because chunks_ owns the original, which the destructor would
    // otherwise free twice.
    pitched_.emplace(std::move(key), pitched == chunk ? nullptr : pitched);
    return pitched;
}

void MixerAudioPlayer::preloadEffect(const std::string& path) {
    if (open_) {
        chunkFor(path);
    }
}

int MixerAudioPlayer::startEffect(const AudioEffect& effect) {
    if (!open_) {
        return -1;
    }
    Mix_Chunk* chunk = chunkFor(effect.path);
    if (!chunk) {
        return -1;
    }
    chunk = pitchedChunk(effect.path, chunk, effect.pitch);
    const int channel = Mix_PlayChannel(-1, chunk, effect.loop ? -1 : 0);
    // The upper bound also keeps the channel a valid index into channelIds_.
    if (channel < 0 || channel >= CHANNELS) {
        logf("audio: no free channel for '%s'", effect.path.c_str());
        return -1;
    }
    Mix_Volume(channel, int(std::lround(effect.gain * MIX_MAX_VOLUME)));
    // Panning only lowers the far side: a pan of 0.5 gives left 128 and right 255.
    const float left = effect.pan > 0 ? 1 - effect.pan : 1;
    const float right = effect.pan < 0 ? 1 + effect.pan : 1;
    Mix_SetPanning(channel, Uint8(std::lround(left * 255)), Uint8(std::lround(right * 255)));
    // The earlier pause did not cover this new sound, so it is held here until resumeAll.
    if (paused_) {
        Mix_Pause(channel);
    }
    // Overwriting the old id means that a late stop for the channel's previous effect finds
    // nothing and leaves this one playing.
    channelIds_[std::size_t(channel)] = nextId_;
    return nextId_++;
}

void MixerAudioPlayer::stopEffect(int id) {
    // Zero marks an unused channel and -1 a failed start, so neither may reach the search.
    if (!open_ || id <= 0) {
        return;
    }
    auto found = std::find(channelIds_.begin(), channelIds_.end(), id);
    if (found != channelIds_.end()) {
        const int channel = int(found - channelIds_.begin());
        Mix_HaltChannel(channel);
    }
}

void MixerAudioPlayer::pauseAll() {
    paused_ = true;
    if (open_) {
        Mix_Pause(-1);
    }
}

void MixerAudioPlayer::resumeAll() {
    paused_ = false;
    if (open_) {
        Mix_Resume(-1);
    }
}

void MixerAudioPlayer::stopAll() {
    if (open_) {
        Mix_HaltChannel(-1);
    }
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
}

}  // namespace eng
