#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "board/game_scene.h"
#include "engine/core/log.h"
#include "persistence/saved_round_file.h"
#include "persistence/settings_keys.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::Board;
using testing_support::EMPTY_BOARD;
using testing_support::runFrames;
using testing_support::runSeconds;

class SavedGame : public testing_support::GameTest {
  protected:
    // The app started again on the same data: a new game screen, shown.
    void relaunch() {
        GameScene* next = GameScene::create();
        ASSERT_NE(next, nullptr);
        next->retain();
        eng::Director::shared().pushScene(next);
        runFrames(1);
        scene->release();
        scene = next;
    }

    void writeFile(const std::string& text) {
        ASSERT_TRUE(eng::FileUtils::shared().writeFileAtomically(savedRoundPath(), text));
    }

    std::string fileText() const {
        return eng::FileUtils::shared().readFile(savedRoundPath()).value_or("<no file>");
    }

    void setTray(const std::vector<int>& shapes) {
        for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
            scene->clearTraySlot(slot);
            if (shapes[std::size_t(slot)] >= 0) {
                scene->flushPreblock(slot, shapes[std::size_t(slot)], 4);
            }
        }
    }
};

const Board MID_ROUND = {
    "11000110", "11000110", "00330000", "00330044", "50000044", "55000000", "05002220", "00000200",
};

TEST_F(SavedGame, ASavedRoundComesBackOnTheNextLaunch) {
    setBoard(MID_ROUND);
    setTray({34, 28, 10});
    scene->score = 57;
    scene->highScore = 90;
    ASSERT_TRUE(scene->saveGameData());
    eng::KeyValueStore::shared().reload();

    relaunch();
    EXPECT_FALSE(scene->loadSavedGame);
    EXPECT_EQ(board(), MID_ROUND);
    EXPECT_EQ(trayShapes(), (std::vector<int>{34, 28, 10}));
    EXPECT_EQ(scene->score, 57);
    EXPECT_EQ(scene->highScore, 90);
    for (const Block* piece : scene->preBlocks) {
        const std::vector<int> pool = {2, 4, 5, 6};
        EXPECT_NE(std::find(pool.begin(), pool.end(), piece->getBlockColor()), pool.end());
    }
    const UBlock* cell = scene->mapCells[6][1];
    EXPECT_EQ(cell->getState(), BLOCK_STATE_PLACED);
    EXPECT_EQ(cell->position(), centre(6, 1) + eng::Vec2(0, 8));
    EXPECT_EQ(cell->localZOrder(), 6);
    EXPECT_EQ(cell->row, 6);
    EXPECT_EQ(cell->column, 1);
}

TEST_F(SavedGame, TheFileIsCompactJsonWithTheTrayFirst) {
    setBoard({"03000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
              "00000002"});
    setTray({5, -1, 9});
    scene->saveGameData();
    EXPECT_EQ(fileText(), R"({"blocks":[{"indexBlock":5,"preIndex":0},{"indexBlock":9,)"
                          R"("preIndex":2}],"boards":[{"color":3,"row":0,"column":1},)"
                          R"({"color":2,"row":7,"column":7}]})");
    relaunch();
    EXPECT_EQ(trayShapes(), (std::vector<int>{5, -1, 9})) << "only the saved slots";

    setBoard(EMPTY_BOARD);
    setTray({-1, -1, -1});
    scene->saveGameData();
    EXPECT_EQ(fileText(), R"({"blocks":[],"boards":[]})");
}

TEST_F(SavedGame, ASaveDuringALinePreviewKeepsTheCellsOwnColours) {
    setBoard({"11111110", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
              "00000000"});
    setTray({0, -1, -1});
    runSeconds(0.1f);
    drag(0, 0, 7, false);
    ASSERT_EQ(shownBoard()[0], "44444440") << "previewed in the held piece's colour";
    scene->saveGameData();
    EXPECT_NE(fileText().find(R"({"color":1,"row":0,"column":6})"), std::string::npos);
}

// Every write is a rename and two flushes to disk: a drop that scores, raises the best and the
// progress counter and changes the round writes each file once.
TEST_F(SavedGame, ADropThatClearsALineWritesEachFileOnce) {
    setBoard({"11111110", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
              "00000000"});
    setTray({0, 28, 10});
    runSeconds(0.1f);
    std::map<std::string, int> writes;
    eng::FileUtils::shared().setWriteObserver([&](const std::string& path) {
        ++writes[std::filesystem::path(path).filename().string()];
    });
    drag(0, 0, 7);
    runSeconds(1.0f);
    eng::FileUtils::shared().setWriteObserver(nullptr);
    ASSERT_GT(scene->score, 0) << "the drop cleared no line";
    EXPECT_EQ(writes, (std::map<std::string, int>{{"blockgame.json", 1}, {"settings.json", 1}}));
    eng::KeyValueStore::shared().reload();
    EXPECT_EQ(settings::read(settings::KEY_SCORE), scene->score);
    EXPECT_EQ(settings::read(settings::KEY_HIGH_SCORE), scene->score);
    EXPECT_EQ(settings::read(settings::KEY_TOTAL_SCORE), scene->score);
}

struct RestoreCase {
    std::string what;
    std::string file;
    Board board;
    // The restored shapes; empty: a new tray was dealt (and saved) instead.
    std::vector<int> tray;
    std::string logged;
};

TEST_F(SavedGame, ARestoreTakesWhatItCanTrustAndAlwaysLeavesAPieceToPlay) {
    const Board CORNERS = {"10000000", "00000000", "00000000", "00000000",
                           "00000000", "00000000", "00000000", "00000006"};
    const RestoreCase cases[] = {
        {"only the tray",
         R"({"blocks":[{"indexBlock":3,"preIndex":1}]})",
         EMPTY_BOARD,
         {-1, 3, -1},
         "no \"boards\""},
        {"only the board",
         R"({"boards":[{"color":1,"row":0,"column":0},{"color":6,"row":7,"column":7}]})",
         CORNERS,
         {},
         "no tray piece was restored"},
        {"cut short",
         R"({"blocks":[{"indexBlock":3,"preIndex":1}],"boards":[{"color":1,"ro)",
         EMPTY_BOARD,
         {},
         "not valid JSON"},
        {"not JSON at all", "garbage", EMPTY_BOARD, {}, "not valid JSON"},
        {"an empty file", "", EMPTY_BOARD, {}, "not valid JSON"},
        {"a root that is no object", "[1,2,3]", EMPTY_BOARD, {}, "root is not a JSON object"},
        {"entries outside the limits are left out",
         R"({"blocks":[{"indexBlock":37,"preIndex":0},{"indexBlock":3,"preIndex":3},)"
         R"({"indexBlock":1.5,"preIndex":1},{"indexBlock":4,"preIndex":2}],)"
         R"("boards":[{"color":7,"row":0,"column":0},{"color":1,"row":8,"column":0},)"
         R"({"color":1,"row":0,"column":-1},"cell",{"color":1,"row":0,"column":0},)"
         R"({"color":6,"row":7,"column":7}]})",
         CORNERS,
         {-1, -1, 4},
         "ignored"},
        {"two cells on one place keep the first",
         R"({"blocks":[{"indexBlock":0,"preIndex":0}],"boards":[{"color":1,"row":0,"column":0},)"
         R"({"color":3,"row":0,"column":0},{"color":6,"row":7,"column":7}]})",
         CORNERS,
         {0, -1, -1},
         "row 0, column 0"},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.file);
        eng::LogCapture log;
        relaunch();
        EXPECT_EQ(board(), c.board);
        if (c.tray.empty()) {
            for (const int shape : trayShapes()) {
                EXPECT_GE(shape, 0) << "a new tray was dealt";
            }
            EXPECT_NE(fileText().find(R"("indexBlock")"), std::string::npos) << "and saved";
        } else {
            EXPECT_EQ(trayShapes(), c.tray);
        }
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        EXPECT_EQ(scene->gameState, STATE_PLAYING);
        runSeconds(0.3f);
        EXPECT_EQ(scene->gameState, STATE_PLAYING) << "the round goes on";
    }
}

TEST_F(SavedGame, ARoundIsRestoredOncePerRunOfTheScreen) {
    setBoard(MID_ROUND);
    scene->saveGameData();
    relaunch();
    ASSERT_EQ(board(), MID_ROUND);
    scene->restart();
    EXPECT_EQ(board(), EMPTY_BOARD) << "the next round starts afresh";
    EXPECT_EQ(fileText().find(R"("color")"), std::string::npos) << "and overwrites the file";
}

TEST_F(SavedGame, NoRestoreBeforeTheTutorialIsFinished) {
    setBoard(MID_ROUND);
    scene->saveGameData();
    eng::KeyValueStore::shared().setBool("isTutorialFinished", false);
    relaunch();
    EXPECT_EQ(scene->gameState, STATE_TUTORIAL_1);
    EXPECT_TRUE(scene->loadSavedGame);
}

TEST_F(SavedGame, ARestoredTrayThatFitsNowhereEndsTheRoundAfter0point26) {
    std::string cells;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (r != 0 || c != 0) {
                cells += R"({"color":2,"row":)" + std::to_string(r) + R"(,"column":)" +
                         std::to_string(c) + "},";
            }
        }
    }
    cells.pop_back();
    writeFile(R"({"blocks":[{"indexBlock":2,"preIndex":0}],"boards":[)" + cells + "]}");
    relaunch();
    ASSERT_EQ(trayShapes(), (std::vector<int>{2, -1, -1}));
    runSeconds(0.2f);
    EXPECT_EQ(scene->gameState, STATE_PLAYING);
    runSeconds(0.06f);
    EXPECT_EQ(scene->gameState, STATE_OVER);
}

}  // namespace
