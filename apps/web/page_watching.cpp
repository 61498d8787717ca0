#include "apps/web/page_watching.h"

#include <emscripten/emscripten.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "engine/backend/desktop/desktop_host.h"
#include "engine/backend/web/web_app.h"
#include "engine/backend/web/web_content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/session/recorded_files.h"
#include "engine/store/key_value_store.h"

// page_watching.js
extern "C" {
void tavolinWatchInstall();
}

namespace web {

namespace {

// How often a recording waiting for the content looks again, in milliseconds.
constexpr int CONTENT_POLL_MS = 20;

// One recording a page: the text stays in memory while it is read.
struct Watched {
    explicit Watched(std::string recording)
        : text(std::move(recording)),
          source(text, eng::recording::MOST_LINE_BYTES),
          playback(source, eng::projectVersion()) {}

    std::string text;
    eng::RecordingText source;
    eng::RecordingPlayback playback;
};

// Never destroyed: the page plays for as long as it lives.
Watched* watched = nullptr;
std::function<bool()> launchGame;
eng::RecordingPlayback::FinalState describeEnd;
std::string answer;
std::string state;
// Said on the page when the game could not start after the recording was taken.
std::string startFailure;

void launchOnceContentArrived(void*) {
    if (std::optional<std::string> failure = eng::WebContent::failure()) {
        startFailure = *failure;
        return;
    }
    if (!eng::WebContent::arrived()) {
        emscripten_async_call(launchOnceContentArrived, nullptr, CONTENT_POLL_MS);
        return;
    }
    eng::watchInPage(watched->playback);
    // The recording's seed, taken as the recorder took it: just before start-up.
    eng::reseedRandom(watched->playback.start().seed);
    if (!launchGame()) {
        startFailure = "the game did not start";
        eng::logLine("watch: " + startFailure);
    }
}

// "" when the recording is taken; else why not.
std::string watch(std::string text) {
    if (watched) {
        return "a recording is watched already: reload the page for another";
    }
    if (text.size() > eng::recording::MOST_FILE_BYTES) {
        return "the recording holds " + std::to_string(text.size()) + " bytes, more than " +
               std::to_string(eng::recording::MOST_FILE_BYTES);
    }
    auto* taken = new Watched(std::move(text));
    std::string error;
    if (!taken->playback.readStart()) {
        error = taken->playback.error();
    } else if (taken->playback.start().startScene != "loading") {
        error = "it starts at the scene '" + taken->playback.start().startScene +
                "', which only tavolin-headless --replay can set up";
    } else if (eng::writeRecordedFiles(taken->playback.start(), error)) {
        eng::KeyValueStore::shared().reload();
        taken->playback.setFinalState(describeEnd);
        watched = taken;
        launchOnceContentArrived(nullptr);
        return "";
    }
    delete taken;
    eng::logLine("watch: " + error);
    return error;
}

const char* endingName(eng::RecordingPlayback::Ending ending) {
    switch (ending) {
        case eng::RecordingPlayback::PLAYING:
            return "playing";
        case eng::RecordingPlayback::SAME:
            return "same";
        case eng::RecordingPlayback::DIFFERENT:
            return "different";
        case eng::RecordingPlayback::CUT:
            return "cut";
        case eng::RecordingPlayback::REFUSED:
            return "refused";
    }
    return "";
}

}  // namespace

void offerPageWatching(std::function<bool()> launch,
                       eng::RecordingPlayback::FinalState finalState) {
    launchGame = std::move(launch);
    describeEnd = std::move(finalState);
    tavolinWatchInstall();
}

}  // namespace web

// Called by page_watching.js. The answer lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavolinWebWatch(const char* text) {
    web::answer = web::watch(text);
    return web::answer.c_str();
}

// 0 pauses or goes on, -1 steps a frame while paused, 1, 2 and 4 set the speed.
extern "C" EMSCRIPTEN_KEEPALIVE void tavolinWebWatchControl(int control) {
    if (!web::watched) {
        return;
    }
    eng::RecordingPlayback& playback = web::watched->playback;
    if (control == 0) {
        playback.togglePause();
    } else if (control < 0) {
        playback.step();
    } else {
        playback.setSpeed(control);
    }
}

// What window.tavolin.watching() returns, as JSON. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavolinWebWatchState() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    out.Key("watching");
    out.Bool(web::watched != nullptr);
    if (web::watched) {
        const eng::RecordingPlayback& playback = web::watched->playback;
        out.Key("frame");
        out.Uint64(playback.frame());
        out.Key("time");
        out.Double(playback.time());
        out.Key("speed");
        out.Int(playback.speed());
        out.Key("paused");
        out.Bool(playback.paused());
        out.Key("ending");
        out.String(web::endingName(playback.ending()));
        out.Key("status");
        out.Int(playback.ended() ? playback.exitStatus() : -1);
        const std::string& message =
            web::startFailure.empty() ? playback.message() : web::startFailure;
        out.Key("message");
        out.String(message.c_str(), rapidjson::SizeType(message.size()));
    }
    out.EndObject();
    web::state.assign(buffer.GetString(), buffer.GetSize());
    return web::state.c_str();
}
