// The end of a replayed session held against the end the recording holds: the members of the
// dump that the input and the frame times decide.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace eng {

// The members a replay must reproduce, in the order they are compared; the rest (the time, the
// log, the sounds, the requests) may differ between the platform and a replay.
inline constexpr std::array<const char*, 9> REPLAYED_MEMBERS = {
    "state", "score", "highScore", "combo", "coins", "board", "tray", "popups", "store"};

// Values longer than this are cut in the message.
inline constexpr std::size_t SHOWN_VALUE_BYTES = 1000;

// "" when both states, JSON objects, agree on every replayed member; else a message naming the
// first member that differs with both values, each cut to SHOWN_VALUE_BYTES. Neither state is
// walked recursively, however deep it nests.
std::string finalStateDifference(std::string_view recorded, std::string_view replayed);

}  // namespace eng
