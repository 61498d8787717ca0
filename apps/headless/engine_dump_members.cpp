/*
 * Appends four members to a JSON object that the caller has opened and must close: the store as an
 * object, the three lists as arrays of strings.
 */
#include "apps/headless/engine_dump_members.h"

#include <variant>

#include "engine/store/key_value_store.h"

namespace runner {
namespace {

void writeStrings(JsonWriter& out, const std::vector<std::string>& items) {
    out.StartArray();
    for (const auto& item : items) {
        // The explicit length keeps a string whole even if it contains a null character.
        out.String(item.c_str(), rapidjson::SizeType(item.size()));
    }
    out.EndArray();
}

}  // namespace

void writeEngineMembers(JsonWriter& out, const std::vector<std::string>& log,
                        const std::vector<std::string>& sounds,
                        const std::vector<std::string>& requests) {
    out.Key("store");
    out.StartObject();
    for (const auto& [key, value] : eng::KeyValueStore::shared().entries()) {
        out.Key(key.c_str(), rapidjson::SizeType(key.size()));
        if (std::holds_alternative<bool>(value)) {
            out.Bool(std::get<bool>(value));
        } else {
            // Whatever is not a bool must be a 32-bit integer, as std::get throws for another
            // type.
            out.Int(std::get<std::int32_t>(value));
        }
    }
    out.EndObject();
    out.Key("log");
    writeStrings(out, log);
    out.Key("sounds");
    writeStrings(out, sounds);
    out.Key("requests");
    writeStrings(out, requests);
}

}  // namespace runner
