/*
 * Covers the start and the end of a round: what restart resets, reloads and saves, and what
 * happens when another scene covers the game and goes away again. The tests first leave traces
 * such as a score, taken cells or a running timer, so that a reset that skipped one of them would
 * show. Results are read from the scene and, for the save, from the file and the key-value store.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/game_scene.h"
#include "board/label_text.h"
#include "board/timer_keys.h"
#include "engine/core/log.h"
#include "persistence/saved_round.h"
#include "persistence/saved_round_file.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::BoardRows;
using testing_support::EMPTY_BOARD;
using testing_support::runFrames;
using testing_support::runSeconds;

class Round : public testing_support::GameTest {};

struct CoinCase {
    // No value means the key is absent, which gives 3 coins. A stored 0 is different and must stay
    // 0.
    std::optional<int> stored;
    int balance;
};

TEST_F(Round, EachRoundReloadsTheCoinsAndShowsThem) {
    const CoinCase cases[] = {{std::nullopt, 3}, {0, 0}, {7, 7}};
    for (const CoinCase& c : cases) {
        eng::KeyValueStore& store = eng::KeyValueStore::shared();
        if (c.stored) {
            store.setInt("coin", *c.stored);
        } else {
            store.remove("coin");
        }
        scene->restart();
        EXPECT_EQ(scene->coins().balance(), c.balance);
        EXPECT_EQ(labelText(GameScene::findNode(scene->layout().root(), "lb_ro")),
                  std::to_string(c.balance));
    }
}

TEST_F(Round, ANewRoundIsDealtAndSavedAtOnce) {
    setBoard({"12000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
              "00000000"});
    parts().scoring().setScore(40);
    // Drops the sounds recorded so far, so that the list compared below holds those of the restart
    // alone.
    sounds.takePlayed();
    scene->restart();
    EXPECT_EQ(board(), EMPTY_BOARD);
    EXPECT_EQ(scene->scoring().score(), 0);
    EXPECT_EQ(scene->round().state(), STATE_PLAYING);
    EXPECT_EQ(sounds.takePlayed(),
              std::vector<std::string>{"res/sound/SCRAPE_Hollow_Fade_In_Out_mono.mp3"});
    const std::optional<std::string> text = eng::FileUtils::shared().readFile(savedRoundPath());
    ASSERT_TRUE(text);
    const SavedRound saved = parseSavedRound(*text, "test");
    ASSERT_EQ(saved.blocks.size(), 3u);
    for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
        EXPECT_EQ(saved.blocks[std::size_t(slot)].shape, scene->tray().piece(slot)->getShapeId());
        EXPECT_EQ(saved.blocks[std::size_t(slot)].slot, slot);
    }
    EXPECT_TRUE(saved.boards.empty());
    // The fallback of -1 tells a missing key from a saved score of 0.
    EXPECT_EQ(eng::KeyValueStore::shared().getInt("score", -1), 0);
}

TEST_F(Round, LeavingTheScreenForgetsTheRoundAndComingBackStartsTheClock) {
    setBoard({"11111110", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
              "00000000"});
    putInTray(0, 0, 2);
    runSeconds(0.7f);
    drag(0, 0, 7);
    // The dropped cell completes row 0, and the scene is left while the check of that line is
    // still pending; without a pending timer the checks below would prove nothing.
    ASSERT_TRUE(scene->isScheduled(timer_keys::LINE_CHECK));

    eng::Scene* other = eng::Scene::create();
    eng::Director::shared().pushScene(other);
    runFrames(1);
    EXPECT_EQ(board(), EMPTY_BOARD);
    EXPECT_EQ(trayShapes(), (std::vector<int>{-1, -1, -1}));
    EXPECT_FALSE(scene->isScheduled(timer_keys::LINE_CHECK));
    EXPECT_FALSE(scene->isScheduled(timer_keys::GAME_OVER_TEST));
    // Read after the other scene has taken over, so any growth in the next half second would come
    // from updates of the covered scene.
    const float idle = scene->idleHint().idleTime();
    runSeconds(0.5f);
    EXPECT_EQ(scene->idleHint().idleTime(), idle) << "no per-frame update while away";
    EXPECT_EQ(scene->scoring().score(), 0);

    // The capture has to exist before the pop, since the line is logged as the scene comes back.
    eng::LogCapture log;
    eng::Director::shared().popScene();
    runFrames(2);
    EXPECT_TRUE(log.contains("=== c++ showBanner"));
    EXPECT_GT(scene->idleHint().idleTime(), idle);
}

}  // namespace
