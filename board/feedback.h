// The board's sound effects and vibration, both through the sound manager, which drops what the
// player's switches forbid.
#pragma once

#include <string_view>

void playSoundEffect(std::string_view path);
void playVibration();
