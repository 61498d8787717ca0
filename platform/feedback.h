// The game's sound effects and vibration, both through the sound manager, which drops what the
// player's switches forbid. Every rule folder plays them, so they sit below the board.
#pragma once

#include <string_view>

void playSoundEffect(std::string_view path);
void playVibration();
