// Every key the game keeps in the key-value store, with its type and the value read when it is
// absent. Game code reads and writes settings only through these constants, so that a key's
// name and default live in this one table and a boolean key cannot be read as an integer.
#pragma once

#include <cstdint>

namespace settings {

struct BoolKey {
    const char* name = "";
    bool defaultValue = false;
};

struct IntKey {
    const char* name = "";
    std::int32_t defaultValue = 0;
};

// clang-format off
inline constexpr BoolKey KEY_IS_AGREE              {"isAgree",            false};
inline constexpr BoolKey KEY_MUSIC_MUTE            {"musicMute",          false};
inline constexpr BoolKey KEY_EFFECT_MUTE           {"effectMute",         false};
inline constexpr BoolKey KEY_IS_CLOSE_VIBRATE      {"isCloseVibrate",     false};
// The misspelling is the stored name and must stay.
inline constexpr BoolKey KEY_NAME_IS_VERIFIED      {"nameIsVirifyed",     false};
inline constexpr BoolKey KEY_IS_TUTORIAL_FINISHED  {"isTutorialFinished", false};
inline constexpr IntKey  KEY_HIGH_SCORE            {"highScore",          0};
// The score of the saved round, written beside the round's file.
inline constexpr IntKey  KEY_SCORE                 {"score",              0};
inline constexpr IntKey  KEY_COIN                  {"coin",               3};
inline constexpr IntKey  KEY_TOTAL_SCORE           {"totalScore",         0};
inline constexpr IntKey  KEY_HIGH_SCORE_COUNT      {"highScoreCount",     0};
inline constexpr BoolKey KEY_IS_FIRST_LAUNCH       {"isFirstLaunch",      true};
// clang-format on

enum SettingType { SETTING_TYPE_BOOL, SETTING_TYPE_INT };

// A key of either type, for code that walks every key (the runner's dump, the tests).
struct SettingKey {
    const char* name = "";
    SettingType type = SETTING_TYPE_BOOL;
    std::int32_t defaultValue = 0;

    constexpr SettingKey(BoolKey key)
        : name(key.name), type(SETTING_TYPE_BOOL), defaultValue(key.defaultValue ? 1 : 0) {}
    constexpr SettingKey(IntKey key)
        : name(key.name), type(SETTING_TYPE_INT), defaultValue(key.defaultValue) {}
};

inline constexpr SettingKey ALL_KEYS[] = {
    KEY_IS_AGREE,
    KEY_MUSIC_MUTE,
    KEY_EFFECT_MUTE,
    KEY_IS_CLOSE_VIBRATE,
    KEY_NAME_IS_VERIFIED,
    KEY_IS_TUTORIAL_FINISHED,
    KEY_HIGH_SCORE,
    KEY_SCORE,
    KEY_COIN,
    KEY_TOTAL_SCORE,
    KEY_HIGH_SCORE_COUNT,
    KEY_IS_FIRST_LAUNCH,
};

// Reads from and writes through to eng::KeyValueStore::shared(); an absent key reads as the
// key's default, and each write reaches the store's file before returning.
bool read(BoolKey key);
std::int32_t read(IntKey key);
void write(BoolKey key, bool value);
void write(IntKey key, std::int32_t value);
// A number stored under a boolean key, or a flag under an integer key, would read back as the
// default with a log line; refuse it when compiling instead.
void write(BoolKey key, std::int32_t value) = delete;
void write(IntKey key, bool value) = delete;

}  // namespace settings
