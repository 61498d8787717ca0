// The game screen: the composition root that builds the parts of the board, the tray, the score,
// the round, rotate mode, the results and the popups, wires their callbacks and keeps the
// entry points that call into them (shell/game_scene.cpp, game_scene_play.cpp and
// game_scene_round.cpp).
#pragma once

#include <array>
#include <string>
#include <string_view>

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
class Touch;
}  // namespace eng

class GameScene : public eng::Scene, public KeyTarget {
    // Tests and the fuzzer arrange a state on the parts themselves through this one door
    // (tests/board/scene_parts.h); play only reads the parts.
    friend class SceneParts;

  public:
    static constexpr int TRAY_SLOTS = Tray::SLOTS;

    // The one game screen of the process, built on the first call and kept for good; null when
    // its set-up failed. create() makes a fresh one by the same steps (tests build one each).
    static GameScene* getInstance();
    static GameScene* create();
    bool init() override;
    void initGame();
    void initUI();
    void preload();
    // Readies the popups' timelines and the start animations on every entry of the screen.
    void resetUI();
    static eng::Node* findNode(eng::Node* root, std::string_view name);

    // The parts, read-only: for the runner, the bot, keyboard play and the tests.
    const Board& board() const { return board_; }
    const Scoring& scoring() const { return scoring_; }
    const Round& round() const { return round_; }
    const Tutorial& tutorial() const { return tutorial_; }
    const Tray& tray() const { return tray_; }
    const IdleHint& idleHint() const { return idleHint_; }
    const HeldPiece& heldPiece() const { return heldPiece_; }
    const Coins& coins() const { return coins_; }
    const RotateMode& rotateMode() const { return rotateMode_; }
    const RotatePanel& rotatePanel() const { return rotatePanel_; }
    const SettingsPopup& settingsPopup() const { return settingsPopup_; }
    const NameCheckPopup& namePopup() const { return namePopup_; }
    const ScoreTicker& scoreTicker() const { return scoreTicker_; }
    const ResultPopup& resultPopup() const { return resultPopup_; }
    const NewRecordPopup& newRecordPopup() const { return newRecordPopup_; }
    const GameKeys& keys() const { return keys_; }
    const ScreenLayout& layout() const { return layout_; }
    const ScorePopups& scorePopups() const { return scorePopups_; }

    // The board and placing a piece.
    void computeBoardGeometry(eng::Vec2 center);
    MapPos convertToMapPosition(eng::Vec2 position) const;
    // Left and bottom of cell (7, 0), right and top of cell (0, 7).
    eng::Rect getBoardBounds() const;
    bool canDropBlock(Block* piece, const eng::Vec2& position) const;
    void dropBlock(Block* piece, const eng::Vec2& position);
    void clearBoard();

    // Clearing lines, the line preview and the score of a placement.
    void check();
    void eliminateBlock(UBlock* cell);
    int checkCanEliminateBlock(Block* piece, eng::Vec2 position);
    int countFullLines() const;
    void tryChangeColor();
    void revertLinePreview();
    void checkAndAddCoin();
    void addScoreByCount(int lines);
    void addScore(int points);

    // The round, the tutorial's steps and the end of a round.
    void restart();
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void changeState(GameState state);
    void checkGameOver();
    void gameOver();
    void realOver();

    // The tray and the idle hint.
    void flushPreBlocks(bool, bool);
    void flushPreblock(int slot, int shape, int colorNumber);
    void checkPreBlock();
    void clearTraySlot(int slot);
    int drawPoolColor() const;
    eng::Vec2 trayPositionFor(int slot, const Block* piece) const;
    void showBlocksTip();

    // The finger; afterDrop is the line check and what follows it, 0.4 s after a drop.
    bool onTouchBegan(eng::Touch& touch);
    void onTouchMoved(eng::Touch& touch);
    void onTouchEnded(eng::Touch& touch);
    void onTouchCancelled(eng::Touch& touch);
    void popUpPressingBlock();
    void afterDrop();

    // The saved round. A save that did not reach the disk is false; it is kept and retried.
    // A read of no file, or of one that cannot be read, is false and changes nothing.
    bool saveGameData();
    bool readGameData(const std::string& path);
    bool placeRestoredCell(int colorNumber, int row, int column);

    // Coins and rotate mode.
    void updateCoinText();
    void loadCoins();
    // Takes `amount` coins without a check, stores the balance and shows it.
    void subCoin(int amount);
    void initRotateUI();
    // Either rotate button; `button` is the name written to the log.
    void onRotateButton(const std::string& button);
    void enterRotateMode();
    void rotateBlock(int slot);
    // Ends the mode charging its price; cancelling ends it at no cost.
    void exitRotateMode();
    void cancelRotateMode();
    bool isTrayTurned() const;
    // The rotation help's offer, made when a quarter turn would let the one stuck piece fit.
    void autoUseRotate();
    void removeRotateHand();

    // Results and records: the running score label, a new best, the result popups.
    void scrollScore(float dt);
    void gunFen();
    void reachHighScore();
    void showGameOver();
    void showWin();

    // The popups. pause() opens the settings and locks the board during play; it replaces the
    // engine's pause, so the scene's callbacks and actions keep running.
    void pause() override;
    void showVirify();
    // Every popup of `scene` in the order the runner's dump lists them; without a scene, the
    // same names without nodes. popup() is the node of one of them while it is on screen.
    using Popups = std::array<ScreenPopup, 4>;
    static Popups popupsOf(const GameScene* scene);
    eng::Node* popup(std::string_view name) const;

    // The keyboard: the open popup's keys, or the board's.
    bool onKey(eng::Key key) override;
    bool onUnclaimedText(std::string_view text) override;

  private:
    // Constructed in this order: each part takes only parts declared above it.
    GameKeys keys_;
    SaveFailureNotice saveNotice_;
    ScreenLayout layout_;
    ScorePopups scorePopups_;
    ScoreTicker scoreTicker_;
    ResultPopup resultPopup_;
    NewRecordPopup newRecordPopup_;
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
    RotateAssist rotateAssist_{rotateMode_, rotatePanel_, tray_, heldPiece_, round_, rotateHooks()};
    TrayDealer dealer_{tray_, heldPiece_, board_, scoring_, round_, dealerHooks()};
    RotateButtons rotateButtons_{round_,       coins_,       rotateMode_,
                                 rotatePanel_, rotateOffer_, rotateAssist_};
    Finger finger_{heldPiece_, tray_, idleHint_, scoring_, board_, round_, fingerHooks()};
    ScoreGain scoreGain_{scoring_, scorePopups_, scoreTicker_, scoreGainHooks()};
    RoundSnapshot snapshot_{board_, tray_, scoring_, dealer_};
    GameOverCheck gameOverCheck_{tray_, board_, round_};

    // What the parts ask of the screen above them.
    Tutorial::Hooks tutorialHooks();
    RotateAssist::Hooks rotateHooks();
    TrayDealer::Hooks dealerHooks();
    Finger::Hooks fingerHooks();
    ScoreGain::Hooks scoreGainHooks();
    // The screen's scheduler: runs a callback once, replacing what is pending under its key.
    std::function<void(eng::SchedulerCallback, float, const char*)> scheduleOnceHook();

    // A new round, not the saved one: the popups' play-again and the settings' restart.
    void startNewRound();
    void installTouchHandlers();
    void buildTutorialStep(GameState state);
    // restart's steps: the old round cleared (the tray's clearing shared with leaving the
    // screen), then the tutorial, the saved round or a new deal.
    void clearRound();
    void clearTray();
    void beginRound();
};
