// The words of a recording, one event per line, shared by the recorder that writes them and the
// reader that plays them back. Numbers are written so that they read back as the same float.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input_feed.h"

namespace eng::recording {

// The first line of every recording.
inline constexpr std::string_view FIRST_LINE = "tavolin-recording 1";

// The data directory's files a session's start holds (the store's and the saved round's): a
// replay writes no other, so that a recording cannot place a file of its choice.
bool isDataFileName(std::string_view name);

// Nine significant digits: the shortest decimal text that gives back every float exactly.
std::string floatText(float value);
bool parseFloat(std::string_view text, float& value);

// Text as a JSON string: one line, whatever it holds.
std::string quoted(std::string_view text);
// The text of a JSON string; false when `json` is not exactly one.
bool unquote(std::string_view json, std::string& text);
bool isJsonObject(std::string_view json);

std::string_view touchPhaseName(TouchPhase phase);
std::optional<TouchPhase> touchPhaseFromName(std::string_view name);
std::string_view windowEventName(WindowEvent event);
std::optional<WindowEvent> windowEventFromName(std::string_view name);

}  // namespace eng::recording
