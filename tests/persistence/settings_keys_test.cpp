/*
 * Checks the settings keys against two hand-written tables, one of booleans and one of integers,
 * each row pairing a key with its stored name and default. Two tests walk the tables through typed
 * reads and writes, reloading the shared store in between. The third compares the tables with the
 * full key list. The fixture empties the store before each test, so the first read of a key finds
 * nothing stored.
 */
#include "persistence/settings_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/store/key_value_store.h"
#include "tests/persistence/data_directory_fixture.h"

namespace {

using namespace settings;

struct BoolRow {
    BoolKey key = {};
    const char* name = "";
    // The value a read must give while the store holds nothing under this name.
    bool absent = false;
};

struct IntRow {
    IntKey key = {};
    const char* name = "";
    std::int32_t absent = 0;
};

// The store's vocabulary as the game's other code relies on it, written out independently of
// the table under test.
const BoolRow BOOL_ROWS[] = {
    {KEY_IS_AGREE, "isAgree", false},
    {KEY_MUSIC_MUTE, "musicMute", false},
    {KEY_EFFECT_MUTE, "effectMute", false},
    {KEY_IS_CLOSE_VIBRATE, "isCloseVibrate", false},
    {KEY_NAME_IS_VERIFIED, "nameIsVirifyed", false},
    {KEY_IS_TUTORIAL_FINISHED, "isTutorialFinished", false},
    {KEY_IS_FIRST_LAUNCH, "isFirstLaunch", true},
};

const IntRow INT_ROWS[] = {
    {KEY_HIGH_SCORE, "highScore", 0},
    {KEY_SCORE, "score", 0},
    {KEY_COIN, "coin", 3},
    {KEY_TOTAL_SCORE, "totalScore", 0},
    {KEY_HIGH_SCORE_COUNT, "highScoreCount", 0},
};

using SettingsKeys = DataDirectoryTest;

TEST_F(SettingsKeys, BooleanKeysReadTheirDefaultOnlyWhenAbsent) {
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    for (const BoolRow& row : BOOL_ROWS) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.key.name, row.name);
        EXPECT_EQ(read(row.key), row.absent) << "fresh installation";
        // Storing the value opposite to the default is the case a wrong default would hide.
        write(row.key, !row.absent);
        // Reloading makes the next check depend on what was saved, not on what the store held in
        // memory.
        store.reload();
        // The fallback passed here is the opposite of the expected value, so a lost write fails
        // instead of passing by default.
        EXPECT_EQ(store.getBool(row.name, row.absent), !row.absent) << "written through at once";
        EXPECT_EQ(read(row.key), !row.absent);
        write(row.key, row.absent);
        EXPECT_EQ(read(row.key), row.absent);
    }
}

TEST_F(SettingsKeys, IntegerKeysReadTheirDefaultOnlyWhenAbsent) {
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    for (const IntRow& row : INT_ROWS) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.key.name, row.name);
        EXPECT_EQ(read(row.key), row.absent) << "fresh installation";
        // A stored 0 is a value: a player with no coins left must not get 3 back.
        write(row.key, 0);
        store.reload();
        // For a key whose default is 0, reading 0 would look the same with nothing stored; only
        // the presence check tells them apart.
        EXPECT_TRUE(store.has(row.name)) << "written through at once";
        EXPECT_EQ(read(row.key), 0);
        write(row.key, 2249);
        EXPECT_EQ(read(row.key), 2249);
    }
}

TEST_F(SettingsKeys, TheListOfAllKeysHoldsEachKeyOnceWithItsType) {
    std::set<std::string> listed;
    for (const SettingKey& key : ALL_KEYS) {
        EXPECT_TRUE(listed.insert(key.name).second) << key.name << " is listed twice";
    }
    // With no name listed twice, equal counts (7 + 5 = 12) and each listed name found in a table
    // below, no table row can be missing from the list.
    EXPECT_EQ(listed.size(), std::size(BOOL_ROWS) + std::size(INT_ROWS));
    for (const SettingKey& key : ALL_KEYS) {
        SCOPED_TRACE(key.name);
        bool found = false;
        for (const BoolRow& row : BOOL_ROWS) {
            if (std::string(row.name) == key.name) {
                found = true;
                EXPECT_EQ(key.type, SETTING_TYPE_BOOL);
                // The list keeps boolean defaults as integers: isFirstLaunch, true when absent,
                // must appear as 1.
                EXPECT_EQ(key.defaultValue, row.absent ? 1 : 0);
            }
        }
        for (const IntRow& row : INT_ROWS) {
            if (std::string(row.name) == key.name) {
                found = true;
                EXPECT_EQ(key.type, SETTING_TYPE_INT);
                EXPECT_EQ(key.defaultValue, row.absent);
            }
        }
        EXPECT_TRUE(found) << "not a key of the game";
    }
}

}  // namespace
