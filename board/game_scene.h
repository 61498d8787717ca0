// The game screen: one scene that owns the board, the tray, the score and the round. Its methods
// are spread over the files of board/, one per concern (geometry, placement, scoring, clearing,
// the round, the tutorial, the game-over test, the tray, the touches, the line preview, the saved
// round, the widgets).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "assists/coins.h"
#include "assists/rotate_assist.h"
#include "assists/rotate_mode.h"
#include "assists/rotate_offer.h"
#include "assists/rotate_panel.h"
#include "board/board.h"
#include "board/game_state.h"
#include "board/held_piece.h"
#include "board/idle_hint.h"
#include "board/map_pos.h"
#include "board/round.h"
#include "board/save_failure_notice.h"
#include "board/scoring.h"
#include "board/tray.h"
#include "board/tutorial.h"
#include "engine/core/geometry.h"
#include "engine/scene/scene.h"
#include "shell/game_keys.h"
#include "shell/key_target.h"

class Block;
class UBlock;

namespace eng {
class Node;
class Timeline;
class Touch;
}  // namespace eng

class GameScene : public eng::Scene, public KeyTarget {
  public:
    static constexpr int TRAY_SLOTS = Tray::SLOTS;
    static constexpr int PRAISE_ROWS = 5;
    // How far a held piece rises above the finger.
    static constexpr float LIFT_HEIGHT = 300;

    // The one game screen of the process, built and set up on the first call and kept alive by
    // an extra reference for good. Null when its set-up failed.
    static GameScene* getInstance();
    // A fresh, set-up game screen, autoreleased; the process-wide one is made by the same
    // steps. Tests build one per test.
    static GameScene* create();
    bool init() override;

    void initGame();

    // Board geometry (geometry.cpp).
    const Board& board() const { return board_; }
    Board& board() { return board_; }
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
    // Full rows plus full columns of the board, counted on the same board.
    int countFullLines() const;

    // Scoring (score_gain.cpp).
    const Scoring& scoring() const { return scoring_; }
    Scoring& scoring() { return scoring_; }
    void checkAndAddCoin();
    void addScoreByCount(int lines);
    void addScore(int points);

    // The round (round.cpp).
    const Round& round() const { return round_; }
    Round& round() { return round_; }
    void restart();
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    // The tutorial (round.cpp): steps 1 to 3, or 6 to finish it.
    const Tutorial& tutorial() const { return tutorial_; }
    void changeState(GameState state);
    // The end of a round (game_over.cpp).
    void checkGameOver();
    void gameOver();
    void realOver();
    // The rotation help's offer, made when a quarter turn would let the one stuck piece fit.
    void autoUseRotate();

    // The tray (dealing.cpp).
    const Tray& tray() const { return tray_; }
    Tray& tray() { return tray_; }
    void flushPreBlocks(bool, bool);
    void flushPreblock(int slot, int shape, int colorNumber);
    void checkPreBlock();
    const IdleHint& idleHint() const { return idleHint_; }
    IdleHint& idleHint() { return idleHint_; }
    void showBlocksTip();
    // Takes the slot's piece and both companions off the board; the slot is empty afterwards.
    void clearTraySlot(int slot);
    // A colour drawn by uniform index from colorPool.
    int drawPoolColor() const;
    // Where a slot's piece rests: the slot marker in gameRoot's space, 22 units further right
    // for a piece of 2 or 4 columns.
    eng::Vec2 trayPositionFor(int slot, const Block* piece) const;

    // The finger (finger.cpp).
    const HeldPiece& heldPiece() const { return heldPiece_; }
    HeldPiece& heldPiece() { return heldPiece_; }
    bool onTouchBegan(eng::Touch& touch);
    void onTouchMoved(eng::Touch& touch);
    void onTouchEnded(eng::Touch& touch);
    void onTouchCancelled(eng::Touch& touch);
    void popUpPressingBlock();
    // The line check and what follows it, 0.4 s after a drop.
    void afterDrop();

    // The line preview (preview.cpp).
    void tryChangeColor();
    // Every board cell back to its own colour and BLOCK_STATE_NORMAL.
    void revertLinePreview();

    // The saved round (saved_game.cpp). The save is false when the round did not reach the
    // disk; it is then kept and retried, and the store's score waits for it.
    bool saveGameData();
    // False, changing nothing, when there is no file at `path` or it cannot be read.
    bool readGameData(const std::string& path);
    // A board cell as a restored round places it: resting on its centre, raised by 8 units.
    // False, with a log line, outside the board or the colours, or on a taken cell.
    bool placeRestoredCell(int colorNumber, int row, int column);
    // Takes every board cell off the board.
    void clearBoard();

    // Coins and rotate mode (assists/).
    const Coins& coins() const { return coins_; }
    Coins& coins() { return coins_; }
    // Shows the coin balance in "lb_ro".
    void updateCoinText();
    // The stored balance; a negative one, which no play can reach, reads as 0 with a log line.
    void loadCoins();
    // Takes `amount` coins without a check (the balance stops at the limits of its type), stores
    // the balance and shows it.
    void subCoin(int amount);
    // Finds the rotate panel and the slot markers, starts their timelines and wires both rotate
    // buttons. Meant to run once from initUI; a later call changes nothing.
    void initRotateUI();
    // Either rotate button; `button` is the name written to the log.
    void onRotateButton(const std::string& button);
    void enterRotateMode();
    // Turns the slot's piece and both its companions a quarter turn and seats it in its slot.
    void rotateBlock(int slot);
    const RotateMode& rotateMode() const { return rotateMode_; }
    RotateMode& rotateMode() { return rotateMode_; }
    // Ends the mode charging its price.
    void exitRotateMode();
    // Ends the mode at no cost, with every tray piece saved on entering back as it was then.
    void cancelRotateMode();
    // Whether a piece saved on entering now stands in another shape.
    bool isTrayTurned() const;
    void removeRotateHand();
    const RotatePanel& rotatePanel() const { return rotatePanel_; }

    // Widgets, popups and the name check (shell/).
    // Tags of the timelines the screen keeps, so that one a cleanup has stopped is made anew.
    static constexpr int MAIN_TIMELINE_TAG = 6301;
    static constexpr int SCORE_TIMELINE_TAG = 6302;
    static constexpr int SETTINGS_TIMELINE_TAG = 6303;
    // Readies the popups' timelines and the start animations; runs on every entry of the screen
    // (widgets.cpp).
    void resetUI();
    // Opens the settings popup and locks the board, only during play while the board is
    // unlocked. It replaces the engine's pause: the scene's callbacks and actions keep running.
    void pause() override;
    // Wires "btn_pause", searched from the scene (from initUI).
    void initPauseButton();
    // Builds the settings popup over the main layout, with its six buttons (from initUI).
    void initSettingsPopup();
    // The voice and vibration switches show the sound manager's flags.
    void showSwitchPictures();
    // The settings popup's restart button: one new round however often it is pressed.
    void onRestartButton();
    // A fresh settings timeline on the popup, showing frame 0 (from resetUI).
    void resetSettingsTimeline();
    // Plays the settings popup's "out"; its end hides the popup and clears restartPending.
    void closeSettingsPopup();
    // Builds and shows the name check popup, unless it is already on screen.
    void showVirify();

    eng::Node* pauseButton = nullptr;
    eng::Node* settingsPopup = nullptr;
    // Made anew on every entry of the screen (resetUI).
    eng::Timeline* settingsTimeline = nullptr;
    // Set by the restart button until the settings popup's "out" ends: a second press is ignored.
    bool restartPending = false;
    // The name check popup while it is on screen; it is removed for good once the form passes.
    eng::Node* namePopup = nullptr;

    // Results and records (results/).
    // One tick of the running score label: lastScore, the score it shows, climbs towards score.
    void scrollScore(float dt);
    // Starts the running score label anew, a tick every 0.05 s until it shows the score.
    void gunFen();
    // The celebration of the gain that reaches the best score.
    void reachHighScore();
    // Fills and opens the result popup, or the new-record popup when the round ended on the best.
    void showGameOver();
    void showWin();
    // Builds the result popup, hidden, with its timeline and its three buttons. Meant to run
    // once from initUI; a later call finds the popup built and changes nothing.
    void initResultPopup();

    eng::Node* resultPopup = nullptr;
    eng::Timeline* resultTimeline = nullptr;
    eng::Node* resultScoreLabel = nullptr;
    eng::Node* resultBestLabel = nullptr;
    // The new-record popup while it is on screen; it removes itself when its "out" ends.
    eng::Node* newRecordPopup = nullptr;
    // Set by the result popup's play-again button until its "out" ends: a second press is ignored.
    bool tryAgainPending = false;

    // The keyboard (shell/game_keys.cpp): the open popup's keys, or the board's.
    bool onKey(eng::Key key) override;
    GameKeys keys;

    // The widgets (widgets.cpp).
    void initUI();
    void preload();

    // Tells the player while progress is not being saved, and tries again.
    SaveFailureNotice saveNotice;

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
    Board board_;
    Scoring scoring_;
    Coins coins_;
    RotateMode rotateMode_;
    RotatePanel rotatePanel_;
    RotateOffer rotateOffer_{*this};
    IdleHint idleHint_;
    Round round_;
    HeldPiece heldPiece_;
    Tray tray_;
    Tutorial tutorial_;
    // What rotate mode asks of the screen (assists/rotate_turns.cpp).
    RotateAssist::Hooks rotateHooks();
    RotateAssist rotateAssist_{rotateMode_, rotatePanel_, tray_, heldPiece_, round_, rotateHooks()};

    void installTouchHandlers();
    void buildTutorialStep(GameState state);
    // Sends the held piece back to its slot in 0.02 s; `whenHome` runs once it has arrived.
    void sendHome(Block* piece, std::function<void()> whenHome);
};
