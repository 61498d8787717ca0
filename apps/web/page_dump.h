// What window.tavolin.dump() returns: one JSON object with the members of the headless runner's
// dump (time, scene, the game's members, store, log, sounds, requests), so that a bug report
// from a browser reads like one from the runner.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace web {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// The game's part: "scene" ("loading", "game", or "" for any other scene) and the members from
// "state" to "labels"; without them (the demonstration) each of those members is null.
struct GameReport {
    std::function<std::string()> sceneName;
    std::function<void(JsonWriter&)> writeMembers;
};

class PageDump {
  public:
    // Starts collecting the log for the first dump.
    explicit PageDump(GameReport game);
    ~PageDump();
    PageDump(const PageDump&) = delete;
    PageDump& operator=(const PageDump&) = delete;

    // The log, sounds and requests are those since the previous call.
    std::string make(std::vector<std::string> soundsPlayed);

  private:
    GameReport game_;
    std::vector<std::string> logSinceDump_;
    int logSink_ = 0;
};

}  // namespace web
