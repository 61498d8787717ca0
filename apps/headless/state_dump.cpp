/*
 * Streams one JSON object through a single writer, so members print in call order; the GameDriver
 * overload only forwards its scene name and a member-writing callback to the other, which opens
 * and closes the object.
 */
#include "apps/headless/state_dump.h"

#include <cmath>

#include "apps/headless/engine_dump_members.h"

namespace runner {

std::string stateDump(double time, const GameDriver& game, const SinceDump& since) {
    return stateDump(
        time, game.sceneName(), [&game](JsonWriter& out) { game.writeGameMembers(out); }, since);
}

std::string stateDump(double time, const std::string& scene,
                      const std::function<void(JsonWriter&)>& writeGameMembers,
                      const SinceDump& since) {
    rapidjson::StringBuffer buffer;
    JsonWriter out(buffer);
    out.StartObject();
    out.Key("time");
    // Rounded to the frame so that repeated runs print the same text.
    out.Double(std::round(time * 1e6) / 1e6);
    out.Key("scene");
    if (scene.empty()) {
        out.Null();
    } else {
        out.String(scene.c_str());
    }
    // The object is still open here, so the callback must write whole key and value pairs and
    // close whatever it opens.
    writeGameMembers(out);
    writeEngineMembers(out, since.log.lines, since.sounds.lines, since.requests.lines);
    // One nonzero count writes all three: 5 dropped log lines alone give log 5, sounds 0 and
    // requests 0.
    if (since.log.dropped || since.sounds.dropped || since.requests.dropped) {
        out.Key("dropped");
        out.StartObject();
        out.Key("log");
        out.Uint64(since.log.dropped);
        out.Key("sounds");
        out.Uint64(since.sounds.dropped);
        out.Key("requests");
        out.Uint64(since.requests.dropped);
        out.EndObject();
    }
    out.EndObject();
    return buffer.GetString();
}

}  // namespace runner
