// The game screen: one scene that owns the board, the tray, the score and the round. Its methods
// are spread over the files of board/, one per concern (geometry, placement, scoring, clearing,
// the round, the tray, the widgets).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/game_state.h"
#include "board/map_pos.h"
#include "engine/core/geometry.h"
#include "engine/scene/scene.h"

class Block;
class UBlock;

namespace eng {
class Node;
class Timeline;
}  // namespace eng

class GameScene : public eng::Scene {
  public:
    // The grid arrays are 10 x 10; only rows and columns 0 to boardSize - 1 are in play.
    static constexpr int MAP_SIZE = 10;
    static constexpr int TRAY_SLOTS = 3;
    static constexpr int SCORE_CAP = 99999999;
    // The progress counter "totalScore" stops growing once it has passed this.
    static constexpr int TOTAL_SCORE_LIMIT = 2199;
    static constexpr int COMBO_CAP = 6;
    static constexpr int PRAISE_ROWS = 5;

    // The one game screen of the process, built and set up on the first call and kept alive by
    // an extra reference for good. Null when its set-up failed.
    static GameScene* getInstance();
    // A fresh, set-up game screen, autoreleased; the process-wide one is made by the same
    // steps. Tests build one per test.
    static GameScene* create();
    bool init() override;

    void initGame();

    // Board geometry (geometry.cpp).
    void computeBoardGeometry(eng::Vec2 center);
    MapPos convertToMapPosition(eng::Vec2 position) const;
    // Left and bottom of cell (7, 0), right and top of cell (0, 7).
    eng::Rect getBoardBounds() const;
    // The first node named `name` below `root`: root's children first, then each child's
    // subtree in child order.
    static eng::Node* findNode(eng::Node* root, std::string_view name);

    // Placement (placement.cpp).
    bool canDropBlock(Block* piece, const eng::Vec2& position) const;
    void dropBlock(Block* piece, const eng::Vec2& position);

    // Line clearing (clearing.cpp).
    void check();
    void eliminateBlock(UBlock* cell);
    int checkCanEliminateBlock(Block* piece, eng::Vec2 position);
    // Full rows plus full columns of mapCells, counted on the same board.
    int countFullLines() const;

    // Scoring (scoring.cpp).
    void checkAndAddCoin();
    void addScoreByCount(int lines);
    void addScore(int points);

    // The round (round.cpp).
    void restart();
    // The tray (tray.cpp).
    void checkPreBlock();
    // The records and the running score label (records.cpp).
    void reachHighScore();
    void gunFen();
    // The widgets (widgets.cpp).
    void initUI();
    void preload();

    // Board constants, set by initGame.
    std::int32_t boardSize = 0;
    std::int32_t unitHeight = 0;
    std::int32_t unitFrameWidth = 0;

    // The board grid, row first: the single source of truth for occupancy. A cell stored at
    // (r, c) carries r and c itself.
    UBlock* mapCells[MAP_SIZE][MAP_SIZE] = {};
    // Scratch copy for simulating a placement; never drawn.
    UBlock* mapCopy[MAP_SIZE][MAP_SIZE] = {};
    eng::Vec2 mapCenters[MAP_SIZE][MAP_SIZE] = {};
    eng::Rect mapRects[MAP_SIZE][MAP_SIZE] = {};

    // The tray, slot 0 on the left.
    Block* preBlocks[TRAY_SLOTS] = {};
    Block* landingPreviews[TRAY_SLOTS] = {};
    Block* tipBlocks[TRAY_SLOTS] = {};
    eng::Vec2 preBlockPositions[TRAY_SLOTS] = {};
    Block* pressingBlock = nullptr;

    // Score.
    std::int32_t score = 0;
    std::int32_t highScore = 0;
    std::int32_t lastScore = 0;
    std::int32_t comboCount = 0;
    // Points of the last placement: the dropped piece's cell count.
    std::int32_t dropScore = 0;
    std::int32_t comboSoundIndex = 0;
    std::int32_t totalScore = 0;

    // Round.
    GameState gameState = STATE_NONE;
    bool isTutorialFinished = false;
    bool isRotateMode = false;
    // Touches on the board are ignored while it is set.
    bool inputLocked = false;
    bool loadSavedGame = true;

    // Timers and drag state.
    float touchClock = 0;
    float touchStartClock = 0;
    float idleTime = 0;
    float rotateHoldTime = 0;
    float touchMoveDistance = 0;
    bool tipShown = false;

    // Appearance, set by initGame.
    float preBlockScale = 0;
    float preBlockUnitScale = 0;
    float unitScale = 0;

    std::vector<std::int32_t> colorPool;

    // Nodes of the layouts, owned by the node tree.
    eng::Node* rootNode = nullptr;
    eng::Node* gameRoot = nullptr;
    eng::Node* boardCenter = nullptr;
    eng::Node* scoreLabel = nullptr;
    eng::Node* bestScoreLabel = nullptr;
    eng::Timeline* mainTimeline = nullptr;

    // The feedback popups of a scoring placement, each with its own timeline.
    eng::Node* praiseAnimation = nullptr;
    eng::Timeline* praiseTimeline = nullptr;
    eng::Node* scoreAnimation = nullptr;
    eng::Timeline* scoreTimeline = nullptr;
    eng::Node* comboAnimation = nullptr;
    eng::Timeline* comboTimeline = nullptr;

    // Praise pictures by lines cleared at once: row 0 for 2 lines up to row 4 for 6 or more.
    std::array<std::string, PRAISE_ROWS> praiseTextFrames = {
        "pan_soc_txt_good.png",         "pan_soc_txt_great.png",   "pan_soc_txt_excellent.png",
        "pan_soc_txt_unbelievable.png", "pan_soc_txt_amazing.png",
    };
    std::array<std::string, PRAISE_ROWS> praiseShadowFrames = {
        "pan_soc_txt_good_s.png",      "pan_soc_txt_great_s.png",
        "pan_soc_txt_excellent_s.png", "pan_soc_txt_unbelievable_s.png",
        "pan_soc_txt_amazing_s.png",
    };

  private:
    // Removes a piece from the tree without destroying it before the frame ends, so that a
    // caller still holding it may finish with it.
    static void detachPiece(Block*& piece);
};
