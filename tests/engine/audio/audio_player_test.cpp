/*
 * Exercises the shared player slot and the checks a play request passes before a backend gets it.
 * Tests put a recorder in the slot, or clear it with a null pointer, then compare the returned id,
 * the recorded effect and the captured log. The correction and empty-path tests call a recorder
 * directly, since those checks apply without the slot too.
 */
#include "engine/audio/audio_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/backend/headless/recording_audio_player.h"
#include "engine/core/log.h"

namespace {

TEST(AudioPlayer, TheDefaultPlayerIsSilentAndTakesEveryCall) {
    // Clearing the slot first makes the test independent of whatever was installed before it.
    eng::setAudioPlayer(nullptr);
    eng::AudioPlayer& player = eng::audioPlayer();
    player.preload("res/sound/lose.mp3");
    EXPECT_EQ(player.playEffect("res/sound/lose.mp3"), -1);
    EXPECT_EQ(player.playEffect("res/sound/lose.mp3", true, 2, -1, 0.5f), -1);
    player.stopEffect(-1);
    // Ids that no play returned are accepted as well, so callers can pass on a -1 without testing
    // it.
    player.stopEffect(12345);
    player.pauseAll();
    player.pauseAll();
    player.resumeAll();
    player.stopAll();
}

TEST(AudioPlayer, TheInstalledPlayerGetsThePlaysUntilItIsRemoved) {
    eng::RecordingAudioPlayer recorder;
    eng::setAudioPlayer(&recorder);
    EXPECT_GT(eng::audioPlayer().playEffect("res/sound/btn_pause.mp3"), 0);
    // The recorder is a local object, so it must leave the slot before it is destroyed. The play
    // that follows must not reach it, which is why one path is expected below.
    eng::setAudioPlayer(nullptr);
    EXPECT_EQ(eng::audioPlayer().playEffect("res/sound/btn_pause.mp3"), -1);
    EXPECT_EQ(recorder.takePlayed(), std::vector<std::string>{"res/sound/btn_pause.mp3"});
}

struct SettingsCase {
    float pitch, pan, gain;
    float expectedPitch, expectedPan, expectedGain;
    bool logged;
};

// Backends see only usable values, whatever the caller passed; every change is logged.
TEST(AudioPlayer, OutOfRangeSettingsAreCorrectedBeforeThePlayerSeesThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Pitch falls back to 1 unless it is positive and finite. Pan is clamped to -1..1 and gain to
    // 0..1, so pan -3 becomes -1 and gain 4 becomes 1. NaN cannot be clamped and gives the
    // default, 0 for pan and 1 for gain.
    const SettingsCase cases[] = {
        {1, 0, 1, 1, 0, 1, false},         {0.5f, -1, 0, 0.5f, -1, 0, false},
        {2, 1, 0.25f, 2, 1, 0.25f, false}, {0, 0, 1, 1, 0, 1, true},
        {-2, 0, 1, 1, 0, 1, true},         {nan, 0, 1, 1, 0, 1, true},
        {inf, 0, 1, 1, 0, 1, true},        {1, -3, 1, 1, -1, 1, true},
        {1, 1.5f, 1, 1, 1, 1, true},       {1, nan, 1, 1, 0, 1, true},
        {1, 0, -0.5f, 1, 0, 0, true},      {1, 0, 4, 1, 0, 1, true},
        {1, 0, nan, 1, 0, 1, true},
    };
    for (const SettingsCase& c : cases) {
        eng::RecordingAudioPlayer recorder;
        eng::LogCapture log;
        int id = recorder.playEffect("a.mp3", false, c.pitch, c.pan, c.gain);
        std::string label = "pitch " + std::to_string(c.pitch) + " pan " + std::to_string(c.pan) +
                            " gain " + std::to_string(c.gain);
        // This has to stop the test on failure, because plays()[0] is read below.
        ASSERT_EQ(recorder.plays().size(), 1u) << label;
        EXPECT_GT(id, 0) << label;
        const eng::AudioEffect expected{"a.mp3", false, c.expectedPitch, c.expectedPan,
                                        c.expectedGain};
        EXPECT_EQ(recorder.plays()[0].effect, expected) << label;
        EXPECT_EQ(!log.lines().empty(), c.logged) << label;
    }
}

TEST(AudioPlayer, EmptyPathsAreRefusedWithALogLine) {
    eng::RecordingAudioPlayer recorder;
    eng::LogCapture log;
    recorder.preload("");
    EXPECT_EQ(recorder.playEffect(""), -1);
    EXPECT_TRUE(recorder.plays().empty());
    EXPECT_TRUE(recorder.preloads().empty());
    // One line comes from the refused preload and one from the refused play.
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
