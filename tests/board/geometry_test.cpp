/*
 * Checks how world points and grid cells map to each other, then how a newly made game screen
 * places and fills itself. The first fixture moves the board's centre to the world origin so that
 * the expected numbers can be worked out by hand; the second keeps the layout as the screen built
 * it. The last tests cover a tall frame, the single shared instance and a layout that is missing
 * or incomplete.
 */
#include <gtest/gtest.h>

#include "shell/game_scene.h"
#include "engine/core/log.h"
#include "tests/board/game_fixture.h"

namespace {

// The board laid out around the world origin.
class Geometry : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Replaces the geometry the screen took from its board marker. Only the computed centres
        // and rectangles move; the scene's nodes stay where they are.
        scene->computeBoardGeometry(eng::Vec2(0, 0));
    }
};

struct CentreCase {
    int row;
    int column;
    eng::Vec2 centre;
};

TEST_F(Geometry, CellCentresAroundTheOrigin) {
    // A centre lies at x = -378 + 108 * column and y = 378 - 108 * row. For row 3, column 4 that
    // is -378 + 432 = 54 and 378 - 324 = 54.
    const CentreCase cases[] = {
        {0, 0, {-378, 378}}, {7, 0, {-378, -378}}, {0, 7, {378, 378}},
        {7, 7, {378, -378}}, {3, 4, {54, 54}},     {4, 3, {-54, -54}},
    };
    for (const CentreCase& c : cases) {
        EXPECT_EQ(scene->board().centre(c.row, c.column), c.centre) << c.row << ", " << c.column;
    }
    // A rectangle starts at its lower left corner, so the top row's y is 432 - 108 = 324.
    EXPECT_EQ(scene->board().cellRect(0, 0), eng::Rect(-432, 324, 108, 108));
    EXPECT_EQ(scene->getBoardBounds(), eng::Rect(-432, -432, 864, 864));
}

TEST_F(Geometry, EveryPointInsideACellMapsToIt) {
    // Half a cell is 54 units, so 53.5 tests each corner just inside the edge without touching the
    // neighbouring cell.
    const eng::Vec2 offsets[] = {{0, 0},          {-53.5f, -53.5f}, {53.5f, 53.5f},
                                 {-53.5f, 53.5f}, {53.5f, -53.5f},  {20, -7}};
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            for (eng::Vec2 offset : offsets) {
                // Column first, then row, the reverse of the order that centre takes.
                const MapPos expected{c, r};
                EXPECT_EQ(scene->convertToMapPosition(scene->board().centre(r, c) + offset),
                          expected)
                    << "cell (" << r << ", " << c << ") + (" << offset.x << ", " << offset.y << ")";
            }
        }
    }
}

struct OutsideCase {
    eng::Vec2 point;
    MapPos cell;
};

// Truncation toward zero: up to one cell beyond the left or the top edge still gives 0.
TEST_F(Geometry, PointsOutsideTheBoardTruncateTowardZero) {
    // The column is (x + 432) / 108 cut toward zero: x = -482 gives -0.46 and so 0, x = -582 gives
    // -1.39 and so -1. A result of 0 is therefore no proof that the point lies on the board. On
    // the far sides 482 gives 8.46 and so 8. Huge values stop at 1000000, because converting a
    // float beyond the range of int is undefined.
    const OutsideCase cases[] = {
        {{-432 - 50, 0}, {0, 4}},   {{-432 - 150, 0}, {-1, 4}},
        {{0, 432 + 50}, {4, 0}},    {{0, 432 + 150}, {4, -1}},
        {{432 + 50, 0}, {8, 4}},    {{0, -432 - 50}, {4, 8}},
        {{-432 - 250, 0}, {-2, 4}}, {{1e30f, -1e30f}, {1000000, 1000000}},
    };
    for (const OutsideCase& c : cases) {
        EXPECT_EQ(scene->convertToMapPosition(c.point), c.cell) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(Geometry, RowsAndColumnsBeyondTheBoardStayEmpty) {
    for (int i = 0; i < Board::MAP_SIZE; ++i) {
        // The arrays have 10 rows and 10 columns for a board of 8, so indexes 8 and 9 are valid to
        // read but must hold only zero values and null.
        for (int beyond : {8, 9}) {
            EXPECT_EQ(scene->board().centre(i, beyond), eng::Vec2());
            EXPECT_EQ(scene->board().centre(beyond, i), eng::Vec2());
            EXPECT_EQ(scene->board().cellRect(beyond, i), eng::Rect());
            EXPECT_EQ(scene->board().cell(i, beyond), nullptr);
            EXPECT_EQ(scene->board().cell(beyond, i), nullptr);
        }
    }
}

// Leaves the geometry as the screen computed it from its own markers.
class GameScreen : public testing_support::GameTest {};

TEST_F(GameScreen, BoardCentresOnItsMarkerAndTheRootSitsOnTheWorldOrigin) {
    const eng::Vec2 marker = scene->layout().boardCenter()->worldPosition();
    EXPECT_EQ(scene->board().centre(0, 0), marker + eng::Vec2(-378, 378));
    // With the root's origin on the world's, the board's world centres can serve directly as
    // positions for the root's children, as the fixture's setBoard does.
    EXPECT_EQ(scene->layout().gameRoot()->convertToWorldSpace(eng::Vec2(0, 0)), eng::Vec2(0, 0));
    for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
        const std::string name = "preBlock" + std::to_string(slot);
        EXPECT_EQ(scene->tray().markerPosition(slot),
                  GameScene::findNode(scene, name)->worldPosition());
    }
    // The slots run from left to right on screen.
    EXPECT_LT(scene->tray().markerPosition(0).x, scene->tray().markerPosition(1).x);
    EXPECT_LT(scene->tray().markerPosition(1).x, scene->tray().markerPosition(2).x);
}

TEST_F(GameScreen, SetUpGivesTheFirstValues) {
    EXPECT_EQ(scene->board().size(), 8);
    EXPECT_EQ(scene->board().cellSize(), 108);
    EXPECT_EQ(scene->board().frameWidth(), 0);
    EXPECT_EQ(scene->tray().pieceScale(), 0.4f);
    EXPECT_EQ(scene->tray().pieceUnitScale(), 1.0f);
    EXPECT_EQ(scene->tray().unitScale(), 1.0f);
    // The fixture marks the tutorial as finished before the screen is made, so the round starts in
    // the playing state.
    EXPECT_TRUE(scene->round().loadSavedGame());
    EXPECT_EQ(scene->round().state(), STATE_PLAYING);
    EXPECT_EQ(scene->tray().colorPool(), (std::vector<std::int32_t>{2, 4, 4, 5, 5, 6, 6}));
    EXPECT_EQ(ScorePopups::PRAISE_TEXT_FRAMES[4], "pan_soc_txt_amazing.png");
}

TEST_F(GameScreen, TallScreensMoveTheHeadDown) {
    // Measured on the fixture's screen before the frame changes, as the reference for the tall
    // one.
    const float normalY = GameScene::findNode(scene, "Node_head")->worldPosition().y;
    eng::View& view = eng::Director::shared().view();
    // 1080 x 2340 shows 984 x 2132 world units: taller than 1.8888888 to 1.
    view.setFrameSize(eng::Size(1080, 2340));
    // Made after the frame size is set, so it lays itself out for the tall view.
    GameScene* tall = GameScene::create();
    ASSERT_NE(tall, nullptr);
    const eng::Node* head = GameScene::findNode(tall, "Node_head");
    const float visibleTop = view.visibleSize().height;
    // The height seen in the fixture's frame: 984 * 1920 / 1080 = 1749.333.
    const float normalTop = 1749.333f;
    // Compares distances from the top edge, since the two views differ in height. The head has to
    // sit 75 units lower than usual.
    EXPECT_NEAR(head->worldPosition().y - visibleTop, normalY - normalTop - 75, 0.01f);
}

TEST_F(GameScreen, OneInstanceForTheProcess) {
    GameScene* first = GameScene::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GameScene::getInstance(), first);
    EXPECT_NE(first, scene) << "a test's own screen is a separate one";
    testing_support::runFrames(1);
    EXPECT_EQ(GameScene::getInstance(), first) << "it outlives the frame's release pool";
}

TEST_F(GameScreen, NoScreenWithoutItsLayout) {
    eng::testing::TempDirectory emptyRoot;
    // Points the resources at an empty directory, so the layout file cannot be found.
    eng::FileUtils::shared().setResourceRoot(emptyRoot.path());
    eng::LogCapture log;
    EXPECT_EQ(GameScene::create(), nullptr);
    EXPECT_TRUE(log.contains("res/csb/MainScene.csb could not be loaded"));

    // A layout without the board's anchors cannot hold a game either.
    emptyRoot.write("res/csb/MainScene.csb",
                    R"({"size": [984, 1688], "root": {"type": "node", "children": []}})");
    // Clears the first failure's messages so that the next expectation can only match the second
    // attempt.
    log.clear();
    EXPECT_EQ(GameScene::create(), nullptr);
    EXPECT_TRUE(log.contains("lacks"));
    // Lets a frame pass so that anything the failed attempts left in the release pool is freed
    // while the test still runs.
    testing_support::runFrames(1);
}

}  // namespace
