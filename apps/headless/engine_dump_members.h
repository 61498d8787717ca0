// The dump's last members, which come from the engine rather than the game: "store", then the
// "log" lines, "sounds" and "requests" since the previous dump, as the caller collected them.
// The runner and the browser page write them alike.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace runner {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void writeEngineMembers(JsonWriter& out, const std::vector<std::string>& log,
                        const std::vector<std::string>& sounds,
                        const std::vector<std::string>& requests);

}  // namespace runner
