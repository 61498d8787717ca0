// The one gate for the game's sound effects and vibration. It holds the player's three switches,
// read from the key-value store when the gate is made; afterwards only its setters change them,
// each storing its key at once, so a value written to the store behind its back waits for the
// next launch.
#pragma once

#include <string_view>

class SoundManager {
  public:
    // Made on the first call, reading the switches then; never destroyed.
    static SoundManager& getInstance();
    // Reads the switches of the process-wide gate again, as a new launch would. Tests call it
    // after pointing the store at their own directory.
    static void resetInstance();

    // A gate of its own, reading the switches now.
    SoundManager();

    // Once, at pitch 1, centred, at full gain, unless effects are muted.
    void playEffect(std::string_view path);
    // Asks the host to vibrate unless vibration is off.
    void playVibrantion();

    bool isEffectMute() const { return effectMute; }
    bool isMusicMute() const { return musicMute; }
    bool isVibrateOff() const { return vibrateOff; }
    void setEffectMute(bool mute);
    // Only held and stored: the game plays no music.
    void setMusicMute(bool mute);
    void setVibrateOff(bool off);

  private:
    bool effectMute = false;
    bool musicMute = false;
    bool vibrateOff = false;
};
