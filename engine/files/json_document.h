// Parsing of the engine's JSON files, with the error reported in the file's own terms.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace eng {

// Parses `text` into `document`. On a syntax error (an empty or truncated text included) logs
// one line naming `source` with the offset and the reason, followed by `consequence` when one is
// given, and returns false.
bool parseJson(std::string_view text, const std::string& source, rapidjson::Document& document,
               std::string_view consequence = {});
// The member `name` of `value`, or null when `value` is not an object or has no such member.
// RapidJSON asserts on member lookups in anything but an object, so bad data must go through
// this.
const rapidjson::Value* findMember(const rapidjson::Value& value, const char* name);
// Reads and parses the whole file at `fullPath`; a missing, unreadable or malformed file gives
// one log line and false.
bool readJsonFile(const std::string& fullPath, rapidjson::Document& document);

}  // namespace eng
