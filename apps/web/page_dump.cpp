#include "apps/web/page_dump.h"

#include "apps/headless/state_dump.h"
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
    // The lines logged while the dump is built belong to the next one.
    runner::SinceDump since;
    since.log.lines.swap(logSinceDump_);
    since.sounds.lines = std::move(soundsPlayed);
    since.requests.lines = eng::HttpClient::shared().takeSentUrls();
    // The game clock: the sum of the frames' steps, rounded as the runner rounds it.
    return runner::stateDump(eng::Director::shared().totalTime(),
                             game_.sceneName ? game_.sceneName() : std::string(),
                             game_.writeMembers ? game_.writeMembers : writeNoGameMembers, since);
}

}  // namespace web
