#include "apps/web/page_dump.h"

#include <cmath>

#include "apps/headless/engine_dump_members.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/scene/director.h"

namespace web {

namespace {

void writeNoGameMembers(JsonWriter& out) {
    for (const char* member : {"state", "score", "highScore", "combo", "coins", "rotateMode",
                               "inputLocked", "board", "tray", "boardCenter", "popups", "labels"}) {
        out.Key(member);
        out.Null();
    }
}

}  // namespace

PageDump::PageDump(GameReport game) : game_(std::move(game)) {
    logSink_ = eng::addLogSink([this](std::string_view line) { logSinceDump_.emplace_back(line); });
}

PageDump::~PageDump() {
    eng::removeLogSink(logSink_);
}

std::string PageDump::make(std::vector<std::string> soundsPlayed) {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    out.Key("time");
    // The game clock: the sum of the frames' steps, rounded as the runner rounds it.
    out.Double(std::round(eng::Director::shared().totalTime() * 1e6) / 1e6);
    out.Key("scene");
    const std::string scene = game_.sceneName ? game_.sceneName() : std::string();
    if (scene.empty()) {
        out.Null();
    } else {
        out.String(scene.c_str());
    }
    if (game_.writeMembers) {
        game_.writeMembers(out);
    } else {
        writeNoGameMembers(out);
    }
    // The lines logged while the dump is built belong to the next one.
    std::vector<std::string> log;
    log.swap(logSinceDump_);
    runner::writeEngineMembers(out, log, soundsPlayed, eng::HttpClient::shared().takeSentUrls());
    out.EndObject();
    return buffer.GetString();
}

}  // namespace web
