// A board cell named by column and row, as the screen-to-cell mapping returns it. Either may lie
// outside the board: the mapping does not check the range.
#pragma once

#include <cstdint>

struct MapPos {
    std::int32_t column = 0;
    std::int32_t row = 0;

    bool operator==(const MapPos&) const = default;
};
