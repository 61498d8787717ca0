/*
 * Plays a recorded session in the page from text handed over through the panel. The text is
 * measured and its start read, then its files are written and the store reloaded, and the game
 * launches only once the content has arrived. File-level variables carry the recording, the
 * launcher and any late failure between these steps, and the panel's controls and state query work
 * on the same recording.
 */
#include "apps/web/page_watching.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/backend/desktop/desktop_host.h"
#include "engine/backend/web/page_watching_panel.h"
#include "engine/backend/web/web_app.h"
#include "engine/backend/web/web_content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/session/recorded_files.h"
#include "engine/store/key_value_store.h"

namespace web {

namespace {

// One recording a page: the text stays in memory while it is read.
struct Watched {
    explicit Watched(std::string recording)
        : text(std::move(recording)),
          source(text, eng::recording::MOST_LINE_BYTES),
          playback(source, eng::projectVersion()) {}

    // Members are constructed in this order, which must stay: source is built from text, and
    // playback from source.
    std::string text;
    eng::RecordingText source;
    eng::RecordingPlayback playback;
};

// Never destroyed: the page plays for as long as it lives.
Watched* watched = nullptr;
std::function<bool()> launchGame;
eng::RecordingPlayback::FinalState describeEnd;
// Said on the page when the game could not start after the recording was taken.
std::string startFailure;

// watch() answers "" whatever happens here, so a failure reaches the page through startFailure,
// which watchingState() reports.
void launchOnceContentArrived(std::optional<std::string> failure) {
    if (failure) {
        startFailure = *failure;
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
    // Measured before anything is built from the text; a recording of exactly the limit is
    // accepted.
    if (text.size() > eng::recording::MOST_FILE_BYTES) {
        return "the recording holds " + std::to_string(text.size()) + " bytes, more than " +
               std::to_string(eng::recording::MOST_FILE_BYTES);
    }
    // Every refusal below falls through to the delete and leaves `watched` null, so another
    // recording can be tried. Success returns early, with `watched` keeping the object.
    auto* taken = new Watched(std::move(text));
    std::string error;
    if (!taken->playback.readStart()) {
        error = taken->playback.error();
    } else if (taken->playback.start().startScene != "loading") {
        error = "it starts at the scene '" + taken->playback.start().startScene +
                "', which only tavolin-headless --replay can set up";
    } else if (eng::writeRecordedFiles(taken->playback.start(), error)) {
        // The recording's files have just been written, so the store has to read them again before
        // the game starts from them.
        eng::KeyValueStore::shared().reload();
        taken->playback.setFinalState(describeEnd);
        // Set before the wait is registered, because the callback dereferences it.
        watched = taken;
        eng::WebContent::whenArrived(launchOnceContentArrived);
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

// Steers the watched recording's playback; nothing before one is taken.
void steer(const std::function<void(eng::RecordingPlayback&)>& change) {
    if (watched) {
        change(watched->playback);
    }
}

// What window.tavolin.watching() returns, as JSON.
std::string watchingState() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    out.Key("watching");
    out.Bool(watched != nullptr);
    // Until a recording is taken the object is just {"watching":false}, so a reader must not
    // expect the other members.
    if (watched) {
        const eng::RecordingPlayback& playback = watched->playback;
        out.Key("frame");
        out.Uint64(playback.frame());
        out.Key("time");
        out.Double(playback.time());
        out.Key("speed");
        out.Int(playback.speed());
        out.Key("paused");
        out.Bool(playback.paused());
        out.Key("ending");
        out.String(endingName(playback.ending()));
        out.Key("status");
        // -1 means that playback has not ended and there is no exit status yet.
        out.Int(playback.ended() ? playback.exitStatus() : -1);
        // A failed start hides the playback's own message.
        const std::string& message = startFailure.empty() ? playback.message() : startFailure;
        out.Key("message");
        // Passing the length writes the message whole even if it contains a zero byte.
        out.String(message.c_str(), rapidjson::SizeType(message.size()));
    }
    out.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

void offerPageWatching(std::function<bool()> launch,
                       eng::RecordingPlayback::FinalState finalState) {
    // Both are stored before the panel is offered, since taking a recording uses describeEnd and
    // then launchGame.
    launchGame = std::move(launch);
    describeEnd = std::move(finalState);
    eng::offerWatchingPanel({
        .watch = watch,
        .togglePause =
            [] { steer([](eng::RecordingPlayback& playback) { playback.togglePause(); }); },
        .step = [] { steer([](eng::RecordingPlayback& playback) { playback.step(); }); },
        .setSpeed =
            [](int speed) {
                steer([speed](eng::RecordingPlayback& playback) { playback.setSpeed(speed); });
            },
        .state = watchingState,
    });
}

}  // namespace web
