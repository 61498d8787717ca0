/*
 * Checks how a round in progress survives a relaunch. The board and the tray travel in a JSON
 * round file, while the score and the best travel in the key-value store, so each test has to look
 * at both. The usual path is to arrange a state with setBoard() and setTray(), save it, relaunch
 * and compare what the new screen shows. Later tests damage the round file, make it unreadable or
 * block its writing, and check that the two files still belong together. The store outlives a
 * relaunch in memory, so a test that wants the values on disk calls reload() or parses
 * settings.json itself.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "shell/game_scene.h"
#include "board/save_failure_notice.h"
#include "engine/core/log.h"
#include "persistence/saved_round_file.h"
#include "persistence/settings_keys.h"
#include "tests/board/game_fixture.h"
#include "tests/engine/files/no_free_descriptor.h"

namespace {

using testing_support::BoardRows;
using testing_support::EMPTY_BOARD;
using testing_support::runFrames;
using testing_support::runSeconds;

// The helpers reach the files past the scene, so a test can plant a round that no save would write
// and see exactly what a save left behind.
class SavedGame : public testing_support::GameTest {
  protected:
    // A failed write ends only this helper, because ASSERT_TRUE returns from the function it
    // stands in; the calling test is marked as failed but runs on.
    void writeFile(const std::string& text) {
        ASSERT_TRUE(eng::FileUtils::shared().writeFileAtomically(savedRoundPath(), text));
    }

    // The placeholder keeps a file that gives no text apart from an empty one, and it shows up
    // readably in a failed comparison.
    std::string fileText() const {
        return eng::FileUtils::shared().readFile(savedRoundPath()).value_or("<no file>");
    }

    // The score the store's file holds, read as a new process would, without touching the store
    // in memory.
    int scoreOnDisk() const {
        rapidjson::Document document;
        // Text that does not parse leaves the document null, so the object test below fails and
        // the result is -1, a score that no test here saves.
        document.Parse(dataDir.read("settings.json").c_str());
        return document.IsObject() && document.HasMember("score") ? document["score"].GetInt() : -1;
    }

    // Takes one shape number per slot, a negative one for an empty slot: {5, -1, 9} leaves slot 1
    // empty. The list needs at least TRAY_SLOTS entries, as it is indexed without a check. Each
    // piece gets colour 4, which is the digit to look for on the board after a drop or in a
    // preview.
    void setTray(const std::vector<int>& shapes) {
        for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
            // Clearing comes first for every slot, so that a negative entry really ends empty
            // instead of keeping the piece dealt there.
            scene->clearTraySlot(slot);
            if (shapes[std::size_t(slot)] >= 0) {
                scene->flushPreblock(slot, shapes[std::size_t(slot)], 4);
            }
        }
    }
};

// One string per row and one digit per column, 0 for an empty cell and otherwise its colour. No
// row or column is full, so nothing here is due to be cleared.
const BoardRows MID_ROUND = {
    "11000110", "11000110", "00330000", "00330044", "50000044", "55000000", "05002220", "00000200",
};

TEST_F(SavedGame, ASavedRoundComesBackOnTheNextLaunch) {
    setBoard(MID_ROUND);
    setTray({34, 28, 10});
    parts().scoring().setScore(57);
    parts().scoring().setHighScore(90);
    ASSERT_TRUE(scene->saveGameData());
    // Drops the values in memory, so the 57 and 90 expected below prove what the save wrote to
    // disk.
    eng::KeyValueStore::shared().reload();

    relaunch();
    // The request to restore is used up by the relaunch; a later restart must not load the same
    // round again.
    EXPECT_FALSE(scene->round().loadSavedGame());
    EXPECT_EQ(board(), MID_ROUND);
    EXPECT_EQ(trayShapes(), (std::vector<int>{34, 28, 10}));
    EXPECT_EQ(scene->scoring().score(), 57);
    EXPECT_EQ(scene->scoring().highScore(), 90);
    for (const Block* piece : scene->tray().pieces()) {
        // The round file keeps a tray piece's shape and slot but not its colour, so a restored
        // piece may have any colour of this pool.
        const std::vector<int> pool = {2, 4, 5, 6};
        EXPECT_NE(std::find(pool.begin(), pool.end(), piece->getBlockColor()), pool.end());
    }
    // MID_ROUND has a 5 at row 6, column 1. Besides its colour a restored cell needs the placed
    // state, its place 8 units above the cell's centre, its row as z-order and its own row and
    // column.
    const UBlock* cell = scene->board().cell(6, 1);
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
    // The exact text pins the key order and the missing whitespace. The empty slot 1 and the 62
    // empty cells leave no entry, which is why each entry has to carry its own slot or row and
    // column.
    EXPECT_EQ(fileText(), R"({"blocks":[{"indexBlock":5,"preIndex":0},{"indexBlock":9,)"
                          R"("preIndex":2}],"boards":[{"color":3,"row":0,"column":1},)"
                          R"({"color":2,"row":7,"column":7}]})");
    relaunch();
    EXPECT_EQ(trayShapes(), (std::vector<int>{5, -1, 9})) << "only the saved slots";

    setBoard(EMPTY_BOARD);
    setTray({-1, -1, -1});
    scene->saveGameData();
    // Both arrays are written even when empty; a restore from a file without "boards" logs a
    // message, as the first restore case below shows.
    EXPECT_EQ(fileText(), R"({"blocks":[],"boards":[]})");
}

TEST_F(SavedGame, ASaveDuringALinePreviewKeepsTheCellsOwnColours) {
    setBoard({"11111110", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
              "00000000"});
    setTray({0, -1, -1});
    runSeconds(0.1f);
    // Shape 0 is a single cell. It hovers over the open end of row 0 and the last argument keeps
    // the finger down, so the row is previewed but nothing is placed.
    drag(0, 0, 7, false);
    ASSERT_EQ(shownBoard()[0], "44444440") << "previewed in the held piece's colour";
    scene->saveGameData();
    // The screen shows colour 4 at this moment, yet the file must hold the 1: saving the shown
    // colour would make the preview permanent after a relaunch.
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
    // Counts by file name alone, so the test does not depend on the directory.
    eng::FileUtils::shared().setWriteObserver([&](const std::string& path) {
        ++writes[std::filesystem::path(path).filename().string()];
    });
    drag(0, 0, 7);
    // Long enough for the line check 0.4 s after the drop and the game-over test after 0.66 s, so
    // writes caused by either are counted too.
    runSeconds(1.0f);
    // The observer refers to the local map and must be gone before the test returns, which the
    // ASSERT_GT below can do early.
    eng::FileUtils::shared().setWriteObserver(nullptr);
    ASSERT_GT(scene->scoring().score(), 0) << "the drop cleared no line";
    EXPECT_EQ(writes, (std::map<std::string, int>{{"blockgame.json", 1}, {"settings.json", 1}}));
    eng::KeyValueStore::shared().reload();
    // All three values equal the score because the best and the progress counter start from zero
    // here; reading them after the reload shows that the single write of settings.json held every
    // one of them.
    EXPECT_EQ(settings::read(settings::KEY_SCORE), scene->scoring().score());
    EXPECT_EQ(settings::read(settings::KEY_HIGH_SCORE), scene->scoring().score());
    EXPECT_EQ(settings::read(settings::KEY_TOTAL_SCORE), scene->scoring().score());
}

// One round file as raw text, the board expected from it, and a text that the log must contain
// after the relaunch.
struct RestoreCase {
    std::string what;
    std::string file;
    BoardRows board;
    // The restored shapes; empty: a new tray was dealt (and saved) instead.
    std::vector<int> tray;
    std::string logged;
};

TEST_F(SavedGame, ARestoreTakesWhatItCanTrustAndAlwaysLeavesAPieceToPlay) {
    const BoardRows CORNERS = {"10000000", "00000000", "00000000", "00000000",
                               "00000000", "00000000", "00000000", "00000006"};
    // Valid entries survive bad neighbours, but text that does not parse gives nothing: "cut
    // short" holds a complete tray entry and still gets a new tray. In the limits case shape 37,
    // slot 3 and the fraction 1.5 drop out, which leaves shape 4 in slot 2. Colour 7, row 8,
    // column -1 and the bare string drop out as well, which leaves the two corners.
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
        // Created before the relaunch, which is when the file is read, and anew for each case, so
        // a message from an earlier case cannot satisfy this one.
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
        EXPECT_EQ(scene->round().state(), STATE_PLAYING);
        // Goes past the game-over test, which comes 0.26 s after a restore, so a tray with no
        // playable piece would show up here as a finished round.
        runSeconds(0.3f);
        EXPECT_EQ(scene->round().state(), STATE_PLAYING) << "the round goes on";
    }
}

TEST_F(SavedGame, ARoundIsRestoredOncePerRunOfTheScreen) {
    setBoard(MID_ROUND);
    scene->saveGameData();
    relaunch();
    ASSERT_EQ(board(), MID_ROUND);
    // The file still holds MID_ROUND at this point, but the restore was spent on the relaunch, so
    // the restart begins with an empty board.
    scene->restart();
    EXPECT_EQ(board(), EMPTY_BOARD) << "the next round starts afresh";
    EXPECT_EQ(fileText().find(R"("color")"), std::string::npos) << "and overwrites the file";
}

TEST_F(SavedGame, NoRestoreBeforeTheTutorialIsFinished) {
    setBoard(MID_ROUND);
    scene->saveGameData();
    eng::KeyValueStore::shared().setBool("isTutorialFinished", false);
    relaunch();
    EXPECT_EQ(scene->round().state(), STATE_TUTORIAL_1);
    // The request stays pending, because the tutorial took the place of the restore.
    EXPECT_TRUE(scene->round().loadSavedGame());
}

TEST_F(SavedGame, ARestoredTrayThatFitsNowhereEndsTheRoundAfter0point26) {
    std::string cells;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            // Leaves out only row 0, column 0, so 63 cells are full and a single one is free.
            if (r != 0 || c != 0) {
                cells += R"({"color":2,"row":)" + std::to_string(r) + R"(,"column":)" +
                         std::to_string(c) + "},";
            }
        }
    }
    // Removes the comma after the last cell, which would make the text invalid JSON and lead to a
    // new tray.
    cells.pop_back();
    // Shape 2 covers more than one cell, so the one free cell cannot take it.
    writeFile(R"({"blocks":[{"indexBlock":2,"preIndex":0}],"boards":[)" + cells + "]}");
    relaunch();
    ASSERT_EQ(trayShapes(), (std::vector<int>{2, -1, -1}));
    // 0.2 s is still before the game-over test; the 0.06 s that follow add up to its 0.26 s.
    runSeconds(0.2f);
    EXPECT_EQ(scene->round().state(), STATE_PLAYING);
    runSeconds(0.06f);
    EXPECT_EQ(scene->round().state(), STATE_OVER);
}

}  // namespace

namespace {

constexpr const char* PLAYED_ROUND =
    R"({"blocks":[{"indexBlock":5,"preIndex":0}],"boards":[{"color":3,"row":0,"column":1}]})";

// A valid saved round of about 100 MB: the first cell and then the same cell over and over.
void writeHugeRound(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << R"({"blocks":[{"indexBlock":5,"preIndex":0}],"boards":[)";
    const std::string cell = R"({"color":3,"row":0,"column":1},)";
    std::string chunk;
    // One cell entry is 31 bytes, so the chunk has 31 × 32768 = 1,015,808 bytes, and writing it
    // 100 times gives 101,580,800 bytes without building the whole text in memory.
    for (int i = 0; i < 32768; ++i) {
        chunk += cell;
    }
    for (int i = 0; i < 100; ++i) {
        out << chunk;
    }
    // The last cell has no comma after it, which keeps the file valid JSON, so that its size is
    // the only thing that sets it apart.
    out << R"({"color":3,"row":0,"column":1}]})";
}

// The size of a file, or -1 for anything else.
std::uintmax_t sizeOf(const std::string& path) {
    std::error_code error;
    // The overload with an error code reports a failure through its result instead of throwing.
    // The type is unsigned, so the -1 appears as its largest value, which still compares equal
    // before and after.
    return std::filesystem::file_size(path, error);
}

enum RoundFault { ROUND_WITHOUT_A_FREE_DESCRIPTOR, ROUND_NOT_A_FILE, ROUND_OF_100_MB };

struct UnreadableRoundCase {
    const char* name;
    RoundFault fault;
};

}  // namespace

// A saved round that is there but cannot be read is not a missing one: the new round played
// instead must not be saved over it, nor its score over the one that belongs to it.
TEST_F(SavedGame, ARoundThatCannotBeReadIsLeftAsItIsWithItsScore) {
    // Without a free descriptor last: the undefined-behaviour sanitizer's type check needs one
    // the first time it meets each type, and the rows before have shown it every type.
    const UnreadableRoundCase cases[] = {
        {"not a regular file", ROUND_NOT_A_FILE},
        {"a valid round of 100 MB", ROUND_OF_100_MB},
        {"too many open files", ROUND_WITHOUT_A_FREE_DESCRIPTOR},
    };
    const std::string path = savedRoundPath();
    for (const UnreadableRoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be remove_all(), since the case before may have left a directory with content at
        // this path.
        std::filesystem::remove_all(path);
        if (c.fault == ROUND_NOT_A_FILE) {
            // The directory takes the file's name, and the entry inside keeps a plain remove from
            // clearing it away.
            std::filesystem::create_directories(path + "/kept");
        } else if (c.fault == ROUND_OF_100_MB) {
            writeHugeRound(path);
        } else {
            writeFile(PLAYED_ROUND);
        }
        // These belong to the round on disk. The new round counts from 0 in memory and must not
        // replace them in settings.json.
        eng::KeyValueStore::shared().setInt("score", 57);
        eng::KeyValueStore::shared().setInt("highScore", 90);
        const std::uintmax_t sizeBefore = sizeOf(path);
        // The large round is not read into memory as text; for it the unchanged size stands in for
        // the content.
        const std::string roundBefore = c.fault == ROUND_OF_100_MB ? "" : fileText();
        const std::string storeBefore = dataDir.read("settings.json");

        eng::LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        // A round is restored once per run of the screen, so without this the restart would not
        // look at the file at all.
        parts().round().setLoadSavedGame(true);
        if (c.fault == ROUND_WITHOUT_A_FREE_DESCRIPTOR) {
            // Its scope covers the restart alone, because the file reads further down need a
            // descriptor again.
            eng::testing::NoFreeDescriptor noneFree;
            scene->restart();
        } else {
            scene->restart();
        }
        // Well under a second even on a loaded machine; reading such files took seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_TRUE(log.contains(path + ": cannot be read"));
        // One unreadable file must not fill the log with repeated messages.
        EXPECT_LE(log.lines().size(), 3u);
        EXPECT_EQ(board(), EMPTY_BOARD) << "a new round";
        EXPECT_EQ(scene->scoring().score(), 0);

        setTray({0, -1, -1});
        drag(0, 3, 3);
        // Passes the line check at 0.4 s, after which a drop is normally saved, so a save over the
        // old round would have happened by now.
        runSeconds(0.5f);
        EXPECT_EQ(board()[3], "00040000") << "the new round is played";
        EXPECT_TRUE(noticeShown()) << "the player is told nothing is saved";
        EXPECT_EQ(sizeOf(path), sizeBefore) << "the round is left as it was";
        if (c.fault != ROUND_OF_100_MB) {
            EXPECT_EQ(fileText(), roundBefore);
        }
        EXPECT_EQ(dataDir.read("settings.json"), storeBefore) << "and so is its score";
    }
}

// The store's score belongs to the board in the round's file. When the round cannot be written,
// a store written without it would bring back the new score beside the old board, whose pieces
// would then score again.
TEST_F(SavedGame, ARoundThatCannotBeWrittenHoldsItsScoreBackUntilBothAreSaved) {
    const BoardRows BEFORE = {"11111110", "00000000", "00000000", "00000000",
                              "00000000", "00000000", "00000000", "00000000"};
    setBoard(BEFORE);
    setTray({0, 28, 10});
    parts().scoring().setScore(5);
    // Puts a matching pair on disk, score 5 with the BEFORE board, for the failure below to
    // preserve.
    ASSERT_TRUE(scene->saveGameData());
    runSeconds(0.1f);

    // A directory that is not empty at the temporary's name: the round cannot be written, the
    // store still can.
    const std::string blocker = dataDir.file(".blockgame.json.tmp/blocked");
    std::filesystem::create_directories(blocker);
    drag(0, 0, 7);
    runSeconds(0.5f);
    // The 5 from before, 1 for the dropped cell and 10 for the row make 16.
    ASSERT_EQ(scene->scoring().score(), 16) << "the drop cleared the row";
    EXPECT_EQ(scoreOnDisk(), 5) << "the score waits for its board";
    runFrames(1);
    EXPECT_TRUE(noticeShown());
    // Keeps both files as a process that ended now would leave them; the first relaunch below
    // starts from this copy.
    eng::testing::TempDirectory failedMoment;
    for (const char* name : {"settings.json", "blockgame.json"}) {
        failedMoment.write(name, dataDir.read(name));
    }

    // Room again: the retry on the timer catches up with no move of the player.
    std::filesystem::remove_all(dataDir.file(".blockgame.json.tmp"));
    runSeconds(SaveFailureNotice::FIRST_RETRY + 0.1f);
    EXPECT_EQ(scoreOnDisk(), 16);
    EXPECT_FALSE(noticeShown());

    // The directory changes before the reload, because the store in memory already holds 16 and
    // would hide what the copied settings.json says.
    eng::FileUtils::shared().setWritableDirectory(failedMoment.path());
    eng::KeyValueStore::shared().reload();
    relaunch();
    EXPECT_EQ(board(), BEFORE) << "a restart during the failure finds the moment before the drop";
    EXPECT_EQ(scene->scoring().score(), 5);
    EXPECT_EQ(trayShapes(), (std::vector<int>{0, 28, 10}));

    eng::FileUtils::shared().setWritableDirectory(dataDir.path());
    eng::KeyValueStore::shared().reload();
    relaunch();
    EXPECT_EQ(board(), EMPTY_BOARD) << "and one after it the moment after";
    EXPECT_EQ(scene->scoring().score(), 16);
    // Slot 0 is empty because its piece was the one dropped, so tray, board and score all come
    // from the same moment.
    EXPECT_EQ(trayShapes(), (std::vector<int>{-1, 28, 10}));
}
