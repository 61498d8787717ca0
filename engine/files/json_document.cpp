/*
 * Turns JSON text, passed in directly or read whole from a file, into a RapidJSON document and
 * looks members up in the result; file loading ends in the same parse, with the path as the name
 * shown in the log.
 */
#include "engine/files/json_document.h"

#include <rapidjson/error/en.h>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"

namespace eng {

bool parseJson(std::string_view text, const std::string& source, rapidjson::Document& document,
               std::string_view consequence) {
    // Iterative parsing: deeply nested input ("[[[[...") must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        // The consequence is a view with no promised terminating zero, so its length is passed
        // along; an empty one also drops the "; ".
        logf("%s: not valid JSON at offset %zu: %s%s%.*s", source.c_str(),
             document.GetErrorOffset(), rapidjson::GetParseError_En(document.GetParseError()),
             consequence.empty() ? "" : "; ", int(consequence.size()), consequence.data());
        return false;
    }
    return true;
}

const rapidjson::Value* findMember(const rapidjson::Value& value, const char* name) {
    if (!value.IsObject()) {
        return nullptr;
    }
    auto member = value.FindMember(name);
    // The pointer refers into `value` itself and lasts no longer than that member does.
    return member == value.MemberEnd() ? nullptr : &member->value;
}

bool readJsonFile(const std::string& fullPath, rapidjson::Document& document) {
    std::optional<std::string> text = FileUtils::shared().readFile(fullPath);
    if (!text) {
        logf("%s: cannot be read", fullPath.c_str());
        return false;
    }
    return parseJson(*text, fullPath, document);
}

}  // namespace eng
