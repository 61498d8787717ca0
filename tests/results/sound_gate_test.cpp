#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/game_scene.h"
#include "tests/results/results_fixture.h"

namespace {

using testing_support::runSeconds;

struct Switches {
    const char* what;
    bool effectMute;
    bool closeVibrate;
};

// The player's switches as a launch finds them in the store, before the game screen exists.
class GameSounds : public testing_support::ResultsTest,
                   public ::testing::WithParamInterface<Switches> {
  protected:
    void prepareStore(eng::KeyValueStore& store) override {
        ResultsTest::prepareStore(store);
        store.setBool("effectMute", GetParam().effectMute);
        store.setBool("isCloseVibrate", GetParam().closeVibrate);
        store.setInt("highScore", 10);
    }

    bool played(const std::string& path) const {
        const auto& plays = sounds.plays();
        return std::any_of(plays.begin(), plays.end(),
                           [&](const auto& play) { return play.effect.path == path; });
    }
};

// A round with one of every kind of effect: the deal, a pick-up and drop that clears a row and
// passes the best, the end of the round, its results and play again.
TEST_P(GameSounds, EveryEffectAndVibrationPassesTheSwitches) {
    const Switches& s = GetParam();
    setBoard({"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
              "11111110"});
    putInTray(0, 0, 2);
    runSeconds(0.7f);
    drag(0, 7, 7);
    runSeconds(0.5f);
    ASSERT_EQ(scene->scoring().score(), 11);
    scene->gameOver();
    runSeconds(2.5f);
    ASSERT_NE(scene->newRecordPopup().node(), nullptr);
    press(scene->newRecordPopup().node(), "btn_try_again");
    runSeconds(0.5f);

    const std::vector<std::string> calls = takeHostCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "vibrate"), s.closeVibrate ? 0 : 1);
    if (s.effectMute) {
        EXPECT_TRUE(sounds.plays().empty()) << "not even at the first frame";
        return;
    }
    for (const char* path :
         {"res/sound/SCRAPE_Hollow_Fade_In_Out_mono.mp3", "res/sound/block_pickup.mp3",
          "res/sound/sfx_combo_1.mp3", "res/sound/highscore.mp3", "res/sound/lose.mp3",
          "res/sound/sfx_1_minute.mp3", "res/sound/layer_in.mp3", "res/sound/layer_out.mp3"}) {
        EXPECT_TRUE(played(path)) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, GameSounds,
                         ::testing::Values(Switches{"AllOn", false, false},
                                           Switches{"EffectsMuted", true, false},
                                           Switches{"VibrationOff", false, true},
                                           Switches{"BothOff", true, true}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
