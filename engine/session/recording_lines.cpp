#include "engine/session/recording_lines.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace eng::recording {

namespace {

// One table serves both directions, nameIn for writing and valueIn for reading, so the two cannot
// disagree on a word.
constexpr std::array<std::pair<TouchPhase, std::string_view>, 4> TOUCH_PHASES{{
    {TOUCH_PHASE_BEGAN, "began"},
    {TOUCH_PHASE_MOVED, "moved"},
    {TOUCH_PHASE_ENDED, "ended"},
    {TOUCH_PHASE_CANCELLED, "cancelled"},
}};

constexpr std::array<std::pair<WindowEvent, std::string_view>, 4> WINDOW_EVENTS{{
    {WINDOW_EVENT_BACKGROUND, "background"},
    {WINDOW_EVENT_FOREGROUND, "foreground"},
    {WINDOW_EVENT_FOCUS_LOST, "focus-lost"},
    {WINDOW_EVENT_FOCUS_GAINED, "focus-gained"},
}};

template <class Enum, std::size_t N>
std::string_view nameIn(const std::array<std::pair<Enum, std::string_view>, N>& table, Enum value) {
    for (const auto& [entry, name] : table) {
        if (entry == value) {
            return name;
        }
    }
    // A value outside the table still gives a word, but one that valueIn finds in neither table.
    return "?";
}

template <class Enum, std::size_t N>
std::optional<Enum> valueIn(const std::array<std::pair<Enum, std::string_view>, N>& table,
                            std::string_view name) {
    for (const auto& [entry, entryName] : table) {
        if (entryName == name) {
            return entry;
        }
    }
    return std::nullopt;
}

}  // namespace

bool isDataFileName(std::string_view name) {
    return name == "settings.json" || name == "blockgame.json";
}

// 0.1f becomes "0.100000001". A long result such as "-1.17549435e-38" has 15 characters, well
// within the buffer.
std::string floatText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

bool parseFloat(std::string_view text, float& value) {
    // strtof rather than from_chars, which the browser build's library lacks for floats; a
    // leading space or sign word would pass strtof, so the text must start like a number.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.')) {
        return false;
    }
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    value = std::strtof(copy.c_str(), &end);
    // A subnormal float (which the recorder writes as it is) reads back with ERANGE; only an
    // overflow to infinity is out of range here.
    return (errno == 0 || errno == ERANGE) && end == copy.c_str() + copy.size() &&
           std::isfinite(value);
}

std::string quoted(std::string_view text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.data(), rapidjson::SizeType(text.size()));
    // Line ends and zero bytes are escaped by now, so reading up to the terminator loses nothing.
    return buffer.GetString();
}

bool isJsonObject(std::string_view json) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    return !document.HasParseError() && document.IsObject();
}

bool unquote(std::string_view json, std::string& text) {
    rapidjson::Document document;
    // Iterative: a line of a thousand brackets must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError() || !document.IsString()) {
        return false;
    }
    // The length is passed along because an escaped zero byte may sit inside the text.
    text.assign(document.GetString(), document.GetStringLength());
    return true;
}

std::string_view touchPhaseName(TouchPhase phase) {
    return nameIn(TOUCH_PHASES, phase);
}

std::optional<TouchPhase> touchPhaseFromName(std::string_view name) {
    return valueIn(TOUCH_PHASES, name);
}

std::string_view windowEventName(WindowEvent event) {
    return nameIn(WINDOW_EVENTS, event);
}

std::optional<WindowEvent> windowEventFromName(std::string_view name) {
    return valueIn(WINDOW_EVENTS, name);
}

}  // namespace eng::recording
