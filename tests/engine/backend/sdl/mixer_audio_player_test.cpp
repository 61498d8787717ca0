/*
 * Plays a generated tone through MixerAudioPlayer on SDL's disk driver and measures the mix it
 * wrote: how loud each side is, and where sound begins and ends. The fixture makes the tone and
 * sets the environment before it constructs the player, the tests wait in real time while the mix
 * is written, and finish() closes the player before the file is read. The last two tests need no
 * recording: they check returned ids and count log lines for a device that does not open and for
 * files that cannot play.
 */
#include "engine/backend/sdl/mixer_audio_player.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "tests/engine/files/temp_directory.h"

namespace eng {
namespace {

constexpr double RATE = 44100;

// The mix SDL's disk driver wrote: 16-bit stereo frames at 44.1 kHz.
struct Recording {
    std::vector<std::int16_t> left;
    std::vector<std::int16_t> right;

    // Reads frames of two samples, left first, in the machine's own byte order. A partial frame at
    // the end fails the read and is dropped, and a file that cannot be opened gives an empty
    // recording.
    static Recording read(const std::string& path) {
        Recording recording;
        std::ifstream in(path, std::ios::binary);
        std::int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
            recording.left.push_back(frame[0]);
            recording.right.push_back(frame[1]);
        }
        return recording;
    }
    static int peak(const std::vector<std::int16_t>& samples) {
        int loudest = 0;
        for (std::int16_t s : samples) {
            // As an int the lowest sample, -32768, has the absolute value 32768, which 16 bits
            // cannot hold.
            loudest = std::max(loudest, std::abs(int(s)));
        }
        return loudest;
    }
    // Seconds from the start of the recording to the first and the last audible frame.
    double firstSound() const {
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (std::abs(left[i]) > 300 || std::abs(right[i]) > 300) {
                return double(i) / RATE;
            }
        }
        // No frame was audible. Times start at 0, so -1 cannot be mistaken for one.
        return -1;
    }
    double lastSound() const {
        // The index is tested before it is lowered, so it runs from size - 1 down to 0 and ends
        // there without wrapping round, for an empty recording too.
        for (std::size_t i = left.size(); i-- > 0;) {
            if (std::abs(left[i]) > 300 || std::abs(right[i]) > 300) {
                return double(i) / RATE;
            }
        }
        return -1;
    }
    // Silence between the first and the last sound counts as well. Without any sound this is -1 -
    // -1 = 0.
    double soundLength() const { return lastSound() - firstSound(); }
};

// A player on SDL's disk driver, which writes the mix in real time to a file, and a 0.3 s tone
// made by sox as a real MP3.
class MixerPlayback : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string command = "sox -n -r 44100 -c 1 '" + dir.file("tone.mp3") +
                                    "' synth 0.3 sine 440 gain -3 2>/dev/null";
        // A skip here leaves SetUp and the test body does not run, but TearDown still does. The
        // player is null then, and deleting null does nothing.
        if (std::system(command.c_str()) != 0) {
            GTEST_SKIP() << "sox cannot make an MP3 here";
        }
        FileUtils::shared().setResourceRoot(dir.path());
        // SDL reads these two when the audio is opened, so they must be set before the player is
        // constructed.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", dir.file("mix.raw").c_str(), 1);
        player = new MixerAudioPlayer();
        ASSERT_TRUE(player->isOpen());
    }
    void TearDown() override {
        delete player;
        FileUtils::shared().setResourceRoot("");
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // Closes the device, which flushes the file, and reads what was mixed.
    Recording finish() {
        delete player;
        // TearDown deletes the player again, which does nothing once it is null.
        player = nullptr;
        return Recording::read(dir.file("mix.raw"));
    }

    testing::TempDirectory dir;
    MixerAudioPlayer* player = nullptr;
};

struct PanCase {
    const char* name;
    float pan;
    float gain;
    bool leftSounds;
    bool rightSounds;
};

class MixerPanAndGain : public MixerPlayback, public ::testing::WithParamInterface<PanCase> {};

TEST_P(MixerPanAndGain, SoundsOnTheSidesItIsPannedTo) {
    const PanCase& row = GetParam();
    EXPECT_GT(player->playEffect("tone.mp3", false, 1, row.pan, row.gain), 0);
    // The tone lasts 0.3 s and the mix is written in real time, so the player must stay alive at
    // least that long.
    SDL_Delay(500);
    const Recording mix = finish();
    // 0.3 s are 13230 frames. Without this check an empty mix would pass the silent case.
    ASSERT_GT(mix.left.size(), std::size_t(RATE * 0.3));
    // A side that sounds must peak above 3000 and one that does not must stay below 10. A faint
    // leak with a peak of 500 passes the first pair of checks but fails the second.
    EXPECT_EQ(Recording::peak(mix.left) > 3000, row.leftSounds) << Recording::peak(mix.left);
    EXPECT_EQ(Recording::peak(mix.right) > 3000, row.rightSounds) << Recording::peak(mix.right);
    EXPECT_EQ(Recording::peak(mix.left) < 10, !row.leftSounds);
    EXPECT_EQ(Recording::peak(mix.right) < 10, !row.rightSounds);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerPanAndGain,
                         ::testing::Values(PanCase{"Centre", 0, 1, true, true},
                                           PanCase{"FullLeft", -1, 1, true, false},
                                           PanCase{"FullRight", 1, 1, false, true},
                                           PanCase{"Silent", 0, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerPlayback, APitchOfTwoPlaysTwiceAsFast) {
    player->playEffect("tone.mp3", false, 2);
    SDL_Delay(500);
    const Recording mix = finish();
    EXPECT_NEAR(mix.soundLength(), 0.15, 0.04);
}

// Effects started in the background wait for the foreground, as the app's sounds pause there.
TEST_F(MixerPlayback, AnEffectStartedWhilePausedWaitsForResume) {
    // Paused twice and resumed once: the single resume must be enough, so pauses are not counted.
    player->pauseAll();
    player->pauseAll();
    player->playEffect("tone.mp3");
    SDL_Delay(300);
    player->resumeAll();
    SDL_Delay(500);
    const Recording mix = finish();
    // An effect that ignored the pause would sound near 0 s. The limit lies below the 300 ms wait
    // to leave room for timing.
    EXPECT_GT(mix.firstSound(), 0.2);
    EXPECT_NEAR(mix.soundLength(), 0.3, 0.05) << "then plays whole";
}

TEST_F(MixerPlayback, StopEndsOnlyTheEffectItNames) {
    const int looping = player->playEffect("tone.mp3", true);
    SDL_Delay(500);
    player->stopEffect(looping);
    // The looping effect's channel is free again: the next effect may take it, and the old id
    // must not stop the new one.
    player->playEffect("tone.mp3");
    player->stopEffect(looping);
    // playEffect returns -1 when nothing starts, so passing that on must not stop the effect that
    // is playing.
    player->stopEffect(-1);
    SDL_Delay(500);
    const Recording mix = finish();
    ASSERT_GT(mix.firstSound(), -1);
    const double stopped = mix.lastSound();
    // The loop runs about 0.5 s and the second tone adds 0.3 s, so the last sound is expected near
    // 0.8 s. The mix runs on to about 1 s, which leaves silence at its end unless something still
    // loops.
    EXPECT_GT(stopped, 0.6) << "the second effect played to its end";
    EXPECT_LT(stopped, mix.left.size() / RATE - 0.1) << "and nothing looped on after it";
}

TEST(MixerWithoutDevice, SaysSoOnceAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Capturing starts before the player is made, so that a line logged during construction counts
    // too.
    LogCapture log;
    {
        MixerAudioPlayer player;
        EXPECT_FALSE(player.isOpen());
        player.preload("res/sound/btn_pause.mp3");
        EXPECT_EQ(player.playEffect("res/sound/btn_pause.mp3"), -1);
        EXPECT_EQ(player.playEffect("res/sound/lose.mp3", true), -1);
        player.pauseAll();
        player.resumeAll();
        player.stopEffect(1);
        player.stopAll();
    }
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no audio device"), std::string::npos) << log.lines()[0];
}

TEST(MixerWithoutDevice, AMissingOrBrokenFileIsReportedOnceAndPlaysNothing) {
    testing::TempDirectory dir;
    dir.write("broken.mp3", "this is not audio");
    FileUtils::shared().setResourceRoot(dir.path());
    // SDL's dummy driver opens without sound hardware, so the failures below come from the files
    // and not from the device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        MixerAudioPlayer player;
        ASSERT_TRUE(player.isOpen());
        for (const char* path : {"missing.mp3", "broken.mp3"}) {
            // Each path gets a fresh capture but the same player, so the single line for two
            // attempts shows that the player remembers a path it has reported.
            LogCapture log;
            EXPECT_EQ(player.playEffect(path), -1) << path;
            EXPECT_EQ(player.playEffect(path), -1) << path;
            EXPECT_EQ(log.lines().size(), 1u) << path;
        }
    }
    unsetenv("SDL_AUDIODRIVER");
    FileUtils::shared().setResourceRoot("");
}

}  // namespace
}  // namespace eng
