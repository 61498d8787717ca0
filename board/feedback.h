// The game screen's sound effects and vibration, in one place. The sound manager's issue puts
// its mute and vibration switches in front of both.
#pragma once

#include <string_view>

void playSoundEffect(std::string_view path);
void playVibration();
