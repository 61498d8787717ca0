/*
 * Pins down the bookkeeping of the recording player that other tests rely on: the order of plays
 * and preloads, the paths taken since the last take, the pause switch and the set of running
 * loops. Each test drives its own recorder through the ordinary player calls and reads the result
 * back through the recorder's queries, so nothing is shared between tests.
 */
#include "engine/backend/headless/recording_audio_player.h"

#include <gtest/gtest.h>

namespace {

using Play = eng::RecordingAudioPlayer::Play;

TEST(RecordingAudioPlayer, RecordsPlaysAndPreloadsInOrderWithTheirSettings) {
    eng::RecordingAudioPlayer player;
    player.preload("res/sound/layer_in.mp3");
    player.preload("res/sound/layer_out.mp3");
    int first = player.playEffect("res/sound/layer_in.mp3");
    int second = player.playEffect("res/sound/combo.mp3", true, 1.5f, -0.5f, 0.25f);
    int third = player.playEffect("res/sound/layer_in.mp3");

    EXPECT_EQ(player.preloads(),
              (std::vector<std::string>{"res/sound/layer_in.mp3", "res/sound/layer_out.mp3"}));
    // Plays given only a path are expected with the default settings: no loop, pitch 1, pan 0 and
    // gain 1. The same path played twice gives two entries with different ids.
    const std::vector<Play> expected = {
        {first, {"res/sound/layer_in.mp3", false, 1, 0, 1}},
        {second, {"res/sound/combo.mp3", true, 1.5f, -0.5f, 0.25f}},
        {third, {"res/sound/layer_in.mp3", false, 1, 0, 1}},
    };
    EXPECT_EQ(player.plays(), expected);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_NE(first, third);
}

TEST(RecordingAudioPlayer, TakePlayedReturnsOnlyThePathsSinceThePreviousTake) {
    eng::RecordingAudioPlayer player;
    EXPECT_TRUE(player.takePlayed().empty());
    player.playEffect("a.mp3");
    player.playEffect("b.mp3");
    player.playEffect("a.mp3");
    EXPECT_EQ(player.takePlayed(), (std::vector<std::string>{"a.mp3", "b.mp3", "a.mp3"}));
    EXPECT_TRUE(player.takePlayed().empty());
    player.playEffect("c.mp3");
    EXPECT_EQ(player.takePlayed(), std::vector<std::string>{"c.mp3"});
    // Taking paths does not erase the full record: the three plays before the first take and the
    // one after it are still there.
    EXPECT_EQ(player.plays().size(), 4u);
}

TEST(RecordingAudioPlayer, PauseAndResumeAreASwitch) {
    struct Step {
        // A pointer to the base class's member lets one table drive pauseAll, resumeAll and
        // stopAll alike.
        void (eng::AudioPlayer::*call)();
        bool pausedAfter;
    };
    // Pauses do not nest: two pauseAll calls in a row are undone by one resumeAll. Stopping
    // everything does not lift a pause, so the player is still paused after stopAll and needs its
    // own resumeAll.
    const Step steps[] = {
        {&eng::AudioPlayer::resumeAll, false}, {&eng::AudioPlayer::pauseAll, true},
        {&eng::AudioPlayer::pauseAll, true},   {&eng::AudioPlayer::resumeAll, false},
        {&eng::AudioPlayer::pauseAll, true},   {&eng::AudioPlayer::stopAll, true},
        {&eng::AudioPlayer::resumeAll, false},
    };
    eng::RecordingAudioPlayer player;
    EXPECT_FALSE(player.paused());
    int index = 0;
    for (const Step& step : steps) {
        (player.*step.call)();
        EXPECT_EQ(player.paused(), step.pausedAfter) << "after step " << index;
        ++index;
    }
}

TEST(RecordingAudioPlayer, LoopsPlayUntilStoppedOneByOneOrAllTogether) {
    eng::RecordingAudioPlayer player;
    int once = player.playEffect("once.mp3");
    int loopA = player.playEffect("a.mp3", true);
    int loopB = player.playEffect("b.mp3", true);
    EXPECT_EQ(player.loopsPlaying(), (std::vector<int>{loopA, loopB}));
    // None of these stops may disturb loopB: a sound that is not a loop, the id of a refused play,
    // and a loop that is stopped a second time.
    player.stopEffect(once);
    player.stopEffect(-1);
    player.stopEffect(loopA);
    player.stopEffect(loopA);
    EXPECT_EQ(player.loopsPlaying(), std::vector<int>{loopB});
    // With this play two loops are running, so stopAll is seen to end more than one.
    player.playEffect("c.mp3", true);
    player.stopAll();
    EXPECT_TRUE(player.loopsPlaying().empty());
}

}  // namespace
