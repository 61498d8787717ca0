// The visual states of a cell: which face it shows and how its shadow sits.
#pragma once

#include <cstdint>

enum BLOCK_STATE : std::int32_t {
    BLOCK_STATE_NORMAL = 0,
    BLOCK_STATE_TRAY = 1,
    BLOCK_STATE_LIFTED = 2,
    BLOCK_STATE_PLACED = 3,
    BLOCK_STATE_FRAME = 4,
    BLOCK_STATE_TIP = 5,
};
