// The game screen: the composition root that builds the parts of the board, the tray, the score,
// the round, rotate mode, the results and the popups, wires their callbacks and keeps the
// entry points that call into them (shell/game_scene.cpp, game_scene_play.cpp and
// game_scene_round.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assists/coins.h"
#include "assists/rotate_assist.h"
#include "assists/rotate_buttons.h"
#include "assists/rotate_mode.h"
#include "assists/rotate_offer.h"
#include "assists/rotate_panel.h"
#include "board/board.h"
#include "board/finger.h"
#include "board/game_over_check.h"
#include "board/game_state.h"
#include "board/held_piece.h"
#include "board/idle_hint.h"
#include "board/map_pos.h"
#include "board/round.h"
#include "board/round_snapshot.h"
#include "board/save_failure_notice.h"
#include "board/score_popups.h"
#include "board/scoring.h"
#include "board/tray.h"
#include "board/tray_dealer.h"
#include "board/tutorial.h"
#include "engine/core/geometry.h"
#include "engine/scene/scene.h"
#include "results/new_record_popup.h"
#include "results/result_popup.h"
#include "results/score_gain.h"
#include "results/score_ticker.h"
#include "shell/game_keys.h"
#include "shell/key_target.h"
#include "shell/name_check_popup.h"
#include "shell/screen_layout.h"
#include "shell/screen_popups.h"
#include "shell/settings_popup.h"

class Block;
class UBlock;

namespace eng {
class Node;
class Timeline;
class Touch;
}  // namespace eng

class GameScene : public eng::Scene, public KeyTarget {
    // Tests and the fuzzer arrange a state on the parts themselves through this one door
    // (tests/board/scene_parts.h); play only reads the parts.
    friend class SceneParts;

  public:
    static constexpr int TRAY_SLOTS = Tray::SLOTS;

    // The one game screen of the process, built and set up on the first call and kept alive by
    // an extra reference for good. Null when its set-up failed.
    static GameScene* getInstance();
    // A fresh, set-up game screen, autoreleased; the process-wide one is made by the same
    // steps. Tests build one per test.
    static GameScene* create();
    bool init() override;

    void initGame();

    // Board geometry.
    const Board& board() const { return board_; }
    void computeBoardGeometry(eng::Vec2 center);
    MapPos convertToMapPosition(eng::Vec2 position) const;
    // Left and bottom of cell (7, 0), right and top of cell (0, 7).
    eng::Rect getBoardBounds() const;
    // The first node named `name` below `root`: root's children first, then each child's
    // subtree in child order.
    static eng::Node* findNode(eng::Node* root, std::string_view name);

    // Placement.
    bool canDropBlock(Block* piece, const eng::Vec2& position) const;
    void dropBlock(Block* piece, const eng::Vec2& position);

    // Line clearing.
    void check();
    void eliminateBlock(UBlock* cell);
    int checkCanEliminateBlock(Block* piece, eng::Vec2 position);
    // Full rows plus full columns of the board, counted on the same board.
    int countFullLines() const;

    // Scoring.
    const Scoring& scoring() const { return scoring_; }
    void checkAndAddCoin();
    void addScoreByCount(int lines);
    void addScore(int points);

    // The round.
    const Round& round() const { return round_; }
    void restart();
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    // The tutorial: steps 1 to 3, or 6 to finish it.
    const Tutorial& tutorial() const { return tutorial_; }
    void changeState(GameState state);
    // The end of a round.
    void checkGameOver();
    void gameOver();
    void realOver();
    // The rotation help's offer, made when a quarter turn would let the one stuck piece fit.
    void autoUseRotate();

    // The tray.
    const Tray& tray() const { return tray_; }
    void flushPreBlocks(bool, bool);
    void flushPreblock(int slot, int shape, int colorNumber);
    void checkPreBlock();
    const IdleHint& idleHint() const { return idleHint_; }
    void showBlocksTip();
    // Takes the slot's piece and both companions off the board; the slot is empty afterwards.
    void clearTraySlot(int slot);
    // A colour drawn by uniform index from colorPool.
    int drawPoolColor() const;
    // Where a slot's piece rests: the slot marker in gameRoot's space, 22 units further right
    // for a piece of 2 or 4 columns.
    eng::Vec2 trayPositionFor(int slot, const Block* piece) const;

    // The finger.
    const HeldPiece& heldPiece() const { return heldPiece_; }
    bool onTouchBegan(eng::Touch& touch);
    void onTouchMoved(eng::Touch& touch);
    void onTouchEnded(eng::Touch& touch);
    void onTouchCancelled(eng::Touch& touch);
    void popUpPressingBlock();
    // The line check and what follows it, 0.4 s after a drop.
    void afterDrop();

    // The line preview.
    void tryChangeColor();
    // Every board cell back to its own colour and BLOCK_STATE_NORMAL.
    void revertLinePreview();

    // The saved round. The save is false when the round did not reach the
    // disk; it is then kept and retried, and the store's score waits for it.
    bool saveGameData();
    // False, changing nothing, when there is no file at `path` or it cannot be read.
    bool readGameData(const std::string& path);
    // A board cell as a restored round places it: resting on its centre, raised by 8 units.
    // False, with a log line, outside the board or the colours, or on a taken cell.
    bool placeRestoredCell(int colorNumber, int row, int column);
    // Takes every board cell off the board.
    void clearBoard();

    // Coins and rotate mode.
    const Coins& coins() const { return coins_; }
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
    // Ends the mode charging its price.
    void exitRotateMode();
    // Ends the mode at no cost, with every tray piece saved on entering back as it was then.
    void cancelRotateMode();
    // Whether a piece saved on entering now stands in another shape.
    bool isTrayTurned() const;
    void removeRotateHand();
    const RotatePanel& rotatePanel() const { return rotatePanel_; }

    // Widgets, popups and the name check.
    // Readies the popups' timelines and the start animations; runs on every entry of the screen.
    void resetUI();
    // Opens the settings popup and locks the board, only during play while the board is
    // unlocked. It replaces the engine's pause: the scene's callbacks and actions keep running.
    void pause() override;
    // Builds and shows the name check popup, unless it is already on screen.
    void showVirify();
    // Every popup of `scene`, in the order the runner's dump lists them; without a scene, the
    // same names without nodes.
    using Popups = std::array<ScreenPopup, 4>;
    static Popups popupsOf(const GameScene* scene);
    // The popup of that name in popupsOf(this); null while it is not built or not on screen.
    eng::Node* popup(std::string_view name) const;

    const SettingsPopup& settingsPopup() const { return settingsPopup_; }
    const NameCheckPopup& namePopup() const { return namePopup_; }

    // Results and records.
    // One tick of the running score label: lastScore, the score it shows, climbs towards score.
    void scrollScore(float dt);
    // Starts the running score label anew, a tick every 0.05 s until it shows the score.
    void gunFen();
    // The celebration of the gain that reaches the best score.
    void reachHighScore();
    // Fills and opens the result popup, or the new-record popup when the round ended on the best.
    void showGameOver();
    void showWin();

    const ScoreTicker& scoreTicker() const { return scoreTicker_; }
    const ResultPopup& resultPopup() const { return resultPopup_; }
    const NewRecordPopup& newRecordPopup() const { return newRecordPopup_; }

    // The keyboard: the open popup's keys, or the board's.
    bool onKey(eng::Key key) override;
    bool onUnclaimedText(std::string_view text) override;
    const GameKeys& keys() const { return keys_; }

    // The widgets.
    void initUI();
    void preload();

    const ScreenLayout& layout() const { return layout_; }

    const ScorePopups& scorePopups() const { return scorePopups_; }

  private:
    GameKeys keys_;
    // Tells the player while progress is not being saved, and tries again.
    SaveFailureNotice saveNotice_;
    // The main layout's root, the game root, the board centre and the main timeline.
    ScreenLayout layout_;
    // The praise, combo and points popups of a scoring placement.
    ScorePopups scorePopups_;
    // The score and best labels, and their ticker.
    ScoreTicker scoreTicker_;
    ResultPopup resultPopup_;
    NewRecordPopup newRecordPopup_;
    // The pause button and the settings popup.
    SettingsPopup settingsPopup_;
    NameCheckPopup namePopup_;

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
    Tutorial tutorial_{board_, tray_, *this, tutorialHooks()};
    // What rotate mode asks of the screen.
    RotateAssist::Hooks rotateHooks();
    RotateAssist rotateAssist_{rotateMode_, rotatePanel_, tray_, heldPiece_, round_, rotateHooks()};
    // What a deal asks of the screen.
    TrayDealer::Hooks dealerHooks();
    TrayDealer dealer_{tray_, heldPiece_, board_, scoring_, round_, dealerHooks()};

    // A new round, not the saved one: the popups' play-again and the settings' restart.
    void startNewRound();
    void installTouchHandlers();
    void buildTutorialStep(GameState state);
    // What a press of either rotate button does.
    RotateButtons rotateButtons_{round_,       coins_,       rotateMode_,
                                 rotatePanel_, rotateOffer_, rotateAssist_};

    // The finger: what a touch on the board asks of the screen.
    Finger::Hooks fingerHooks();
    Finger finger_{heldPiece_, tray_, idleHint_, scoring_, board_, round_, fingerHooks()};

    // A gain's score and what it shows, and the saved round.
    ScoreGain::Hooks scoreGainHooks();
    ScoreGain scoreGain_{scoring_, scorePopups_, scoreTicker_, scoreGainHooks()};
    RoundSnapshot snapshot_{board_, tray_, scoring_, dealer_};
    // The screen's scheduler as the parts' hook: runs a callback once, replacing what is pending
    // under its key.
    std::function<void(eng::SchedulerCallback, float, const char*)> scheduleOnceHook();

    // The round's start and end: the game-over check, what a tutorial step asks of the screen,
    // and restart's steps, the clearing of the tray shared with leaving the screen.
    GameOverCheck gameOverCheck_{tray_, board_, round_};
    Tutorial::Hooks tutorialHooks();
    void clearRound();
    void clearTray();
    // The tutorial, the saved round or a new deal.
    void beginRound();
};
