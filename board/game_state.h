// The round's states. The numbers matter: the game-over test reads them as a set of bits.
#pragma once

#include <cstdint>

enum GameState : std::int32_t {
    STATE_NONE = 0,
    STATE_TUTORIAL_1 = 1,
    STATE_TUTORIAL_2 = 2,
    STATE_TUTORIAL_3 = 3,
    STATE_PLAYING = 6,
    STATE_OVER = 7,
};
