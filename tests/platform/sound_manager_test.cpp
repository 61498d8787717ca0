#include "platform/sound_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/recording_audio_player.h"
#include "engine/files/file_utils.h"
#include "engine/host/desktop_host_table.h"
#include "engine/store/key_value_store.h"
#include "platform/bp_operation.h"
#include "tests/engine/files/temp_directory.h"

namespace {

constexpr const char* CLICK = "res/sound/btn_pause.mp3";

// Each test gets its own store, a recording sound player and a host that counts vibrations.
class SoundGate : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::FileUtils::shared().setWritableDirectory(dir.path());
        store.reload();
        eng::setAudioPlayer(&sounds);
        host.add(BPOperation::className_appActivity, "vibrate", "()V", [this](auto) {
            ++vibrations;
            return eng::HostValue{};
        });
        eng::setHostCallRoutine(&host);
    }
    void TearDown() override {
        eng::setHostCallRoutine(nullptr);
        eng::setAudioPlayer(nullptr);
        eng::FileUtils::shared().setWritableDirectory("");
        store.reload();
    }

    // What one click and one vibration request get through the gate.
    void tryBoth(SoundManager& gate) {
        gate.playEffect(CLICK);
        gate.playVibrantion();
    }

    eng::testing::TempDirectory dir;
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    eng::RecordingAudioPlayer sounds;
    eng::DesktopHostTable host;
    int vibrations = 0;
};

// Each switch must come from its own key, and the default must apply only to an absent key.
TEST_F(SoundGate, SwitchesComeFromTheirOwnKeys) {
    const struct {
        const char* name;
        std::optional<bool> effectMute, musicMute, closeVibrate;
        bool plays;
        bool vibrates;
    } cases[] = {
        {"fresh installation", {}, {}, {}, true, true},
        {"all stored off", false, false, false, true, true},
        {"effects muted", true, {}, {}, false, true},
        {"music muted only", {}, true, {}, true, true},
        {"vibration off", {}, {}, true, true, false},
        {"everything off", true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key : {"effectMute", "musicMute", "isCloseVibrate"}) {
            store.remove(key);
        }
        if (c.effectMute)
            store.setBool("effectMute", *c.effectMute);
        if (c.musicMute)
            store.setBool("musicMute", *c.musicMute);
        if (c.closeVibrate)
            store.setBool("isCloseVibrate", *c.closeVibrate);
        vibrations = 0;
        sounds.takePlayed();

        SoundManager gate;
        EXPECT_EQ(gate.isEffectMute(), c.effectMute.value_or(false));
        EXPECT_EQ(gate.isMusicMute(), c.musicMute.value_or(false));
        EXPECT_EQ(gate.isVibrateOff(), c.closeVibrate.value_or(false));
        tryBoth(gate);
        EXPECT_EQ(sounds.takePlayed(),
                  c.plays ? std::vector<std::string>{CLICK} : std::vector<std::string>{});
        EXPECT_EQ(vibrations, c.vibrates ? 1 : 0);
    }
}

TEST_F(SoundGate, AnEffectPlaysOnceCentredAtFullPitchAndGain) {
    SoundManager gate;
    gate.playEffect("res/sound/lose.mp3");
    ASSERT_EQ(sounds.plays().size(), 1u);
    EXPECT_EQ(sounds.plays()[0].effect, (eng::AudioEffect{"res/sound/lose.mp3", false, 1, 0, 1}));
}

// A change written to the store alone waits for the next launch; a setter changes the gate at
// once and writes its own key, and a later launch reads it back.
TEST_F(SoundGate, SwitchesAreReadOnceAndChangedOnlyThroughTheSetters) {
    struct Switch {
        const char* key;
        void (SoundManager::*set)(bool);
        bool (SoundManager::*get)() const;
    };
    const Switch switches[] = {
        {"effectMute", &SoundManager::setEffectMute, &SoundManager::isEffectMute},
        {"musicMute", &SoundManager::setMusicMute, &SoundManager::isMusicMute},
        {"isCloseVibrate", &SoundManager::setVibrateOff, &SoundManager::isVibrateOff},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.key);
        for (const Switch& other : switches) {
            store.remove(other.key);
        }
        SoundManager gate;
        store.setBool(s.key, true);
        EXPECT_FALSE((gate.*s.get)()) << "a store change alone must not reach a running gate";

        store.remove(s.key);
        (gate.*s.set)(true);
        EXPECT_TRUE((gate.*s.get)());
        ASSERT_TRUE(store.has(s.key));
        EXPECT_TRUE(store.getBool(s.key, false));
        for (const Switch& other : switches) {
            if (other.key != s.key) {
                EXPECT_FALSE(store.has(other.key)) << other.key << " written by the wrong setter";
            }
        }

        store.reload();
        SoundManager nextLaunch;
        EXPECT_TRUE((nextLaunch.*s.get)());
        (nextLaunch.*s.set)(false);
        store.reload();
        EXPECT_FALSE(store.getBool(s.key, true));
    }
}

// The settings switches flip the gate first and then click or vibrate through it, so the click
// that mutes effects is silent and the press that turns vibration on vibrates once.
TEST_F(SoundGate, SwitchesActBeforeTheirOwnFeedback) {
    SoundManager gate;
    gate.setEffectMute(true);
    gate.playEffect(CLICK);
    EXPECT_TRUE(sounds.takePlayed().empty());
    gate.setEffectMute(false);
    gate.playEffect(CLICK);
    EXPECT_EQ(sounds.takePlayed(), std::vector<std::string>{CLICK});

    gate.setVibrateOff(true);
    gate.playVibrantion();
    EXPECT_EQ(vibrations, 0);
    gate.setVibrateOff(false);
    gate.playVibrantion();
    EXPECT_EQ(vibrations, 1);
}

// The process-wide gate reads the store as the launch left it, and a reset reads it again for
// the holders of earlier references too.
TEST_F(SoundGate, TheSharedGateReadsTheStoreOfItsLaunch) {
    store.setBool("effectMute", true);
    store.reload();
    SoundManager::resetInstance();
    SoundManager& gate = SoundManager::getInstance();
    EXPECT_EQ(&gate, &SoundManager::getInstance());
    gate.playEffect(CLICK);
    EXPECT_TRUE(sounds.takePlayed().empty());

    store.setBool("effectMute", false);
    gate.playEffect(CLICK);
    EXPECT_TRUE(sounds.takePlayed().empty()) << "the shared gate read its switches once";

    SoundManager::resetInstance();
    gate.playEffect(CLICK);
    EXPECT_EQ(sounds.takePlayed(), std::vector<std::string>{CLICK});
}

}  // namespace
