#include "board/save_failure_notice.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "shell/game_scene.h"
#include "engine/ui/text_label.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::BoardRows;
using testing_support::EMPTY_BOARD;
using testing_support::runFrames;
using testing_support::runSeconds;

// The game screen on a data directory that is a file system of 64 KB, which a test can fill.
// Mounting needs root, as the tests have on CI; elsewhere the tests say so and skip.
class FullDisk : public testing_support::GameTest {
  protected:
    void SetUp() override {
        if (::mount("tavolin-test", dataDir.path().c_str(), "tmpfs", 0, "size=64k,mode=0700") !=
            0) {
            GTEST_SKIP() << "cannot mount a 64 KB tmpfs on " << dataDir.path() << ": "
                         << std::strerror(errno) << " (it needs root)";
        }
        mounted_ = true;
        GameTest::SetUp();
    }
    void TearDown() override {
        if (!mounted_) {
            return;
        }
        GameTest::TearDown();
        ::umount2(dataDir.path().c_str(), MNT_DETACH);
    }

    // Takes every free block of the file system.
    void fill() {
        const int fd = ::open(dataDir.file("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::write(fd, block.data(), 1);
        ::close(fd);
    }
    void makeRoom() { ::unlink(dataDir.file("filler").c_str()); }

  private:
    bool mounted_ = false;
};

const BoardRows ONE_SHORT = {"11111110", "00000000", "00000000", "00000000",
                             "00000000", "00000000", "00000000", "00000000"};

// The report of a full disk: the screen showed one score, the disk held another, and nothing
// said so. The files stay whole; the player is told; and once there is room again the kept save
// catches up by itself and the line goes.
TEST_F(FullDisk, TheNoticeShowsWhileSavesFailAndTheSaveCatchesUpWhenRoomReturns) {
    setBoard(ONE_SHORT);
    for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
        putInTray(slot, std::vector<int>{0, 28, 10}[std::size_t(slot)], 4);
    }
    parts().scoring().setScore(5);
    ASSERT_TRUE(scene->saveGameData());
    runFrames(1);
    EXPECT_FALSE(noticeShown());
    const std::string roundBefore = dataDir.read("blockgame.json");
    const std::string storeBefore = dataDir.read("settings.json");

    fill();
    drag(0, 0, 7);
    runSeconds(0.5f);
    ASSERT_EQ(scene->scoring().score(), 16) << "the drop cleared the row";
    EXPECT_TRUE(noticeShown());
    const auto* notice = dynamic_cast<const eng::TextLabel*>(
        GameScene::findNode(scene, SaveFailureNotice::NODE_NAME));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->string(), "无法保存进度");
    EXPECT_LT(notice->boundingBox().maxY(), scene->tray().piece(1)->worldPosition().y - 100)
        << "clear of the tray";

    // The retries on the timer fail while the disk is full, and leave both files whole.
    runSeconds(20);
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(dataDir.read("blockgame.json"), roundBefore);
    EXPECT_EQ(dataDir.read("settings.json"), storeBefore);

    makeRoom();
    runSeconds(SaveFailureNotice::LONGEST_RETRY + 0.1f);
    EXPECT_FALSE(noticeShown()) << "the save caught up with no move of the player";

    eng::KeyValueStore::shared().reload();
    relaunch();
    EXPECT_EQ(board(), EMPTY_BOARD) << "nothing is lost";
    EXPECT_EQ(scene->scoring().score(), 16);
    EXPECT_EQ(trayShapes(), (std::vector<int>{-1, 28, 10}));
}

// A save that fails while the player plays on is caught up by the next move as well.
TEST_F(FullDisk, TheNextMoveAfterRoomReturnsSavesEverything) {
    setBoard(EMPTY_BOARD);
    for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
        putInTray(slot, 0, 4);
    }
    ASSERT_TRUE(scene->saveGameData());
    fill();
    drag(0, 3, 3);
    runSeconds(0.5f);
    EXPECT_TRUE(noticeShown());
    makeRoom();
    drag(1, 5, 5);
    runSeconds(0.5f);
    runFrames(1);
    EXPECT_FALSE(noticeShown());
    eng::KeyValueStore::shared().reload();
    relaunch();
    EXPECT_EQ(board()[3], "00040000");
    EXPECT_EQ(board()[5], "00000400");
    EXPECT_EQ(scene->scoring().score(), 2);
}

}  // namespace
