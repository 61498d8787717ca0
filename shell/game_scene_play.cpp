// The game screen's play entry points: the board's geometry, placing a piece, clearing lines,
// the line preview, the finger, the tray's deal, a gain's score and the saved round.
#include "shell/game_scene.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "board/hint_search.h"
#include "board/piece_anchor.h"
#include "board/piece_fit.h"
#include "board/timer_keys.h"
#include "board/tutorial_steps.h"
#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/touch.h"
#include "engine/input/touch_listener.h"
#include "engine/store/key_value_store.h"
#include "persistence/game_save.h"
#include "persistence/saved_round.h"
#include "persistence/settings_keys.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "platform/feedback.h"
#include "shell/key_touch.h"

// The board's geometry as the game screen asks it: where each cell lies on screen and which cell
// a screen point falls in.
void GameScene::computeBoardGeometry(eng::Vec2 center) {
    board_.computeGeometry(center);
}

MapPos GameScene::convertToMapPosition(eng::Vec2 position) const {
    return board_.cellAt(position);
}

eng::Rect GameScene::getBoardBounds() const {
    return board_.bounds();
}

// Whether a piece may go down with its anchor at a point, and putting it down: the piece's cells
// become board cells in the grid at once, and fall into place on screen afterwards.
bool GameScene::canDropBlock(Block* piece, const eng::Vec2& position) const {
    return piece && PieceFit::fitsOnce(board_, round_.state(), *piece, position);
}

void GameScene::dropBlock(Block* piece, const eng::Vec2& position) {
    if (!piece) {
        return;
    }
    removeRotateHand();
    const int colorNumber = piece->getBlockColor();
    const MapPos anchor = convertToMapPosition(position);
    for (int pr = 0; pr < Block::MATRIX_SIZE; ++pr) {
        for (int pc = 0; pc < Block::MATRIX_SIZE; ++pc) {
            UBlock* pieceCell = piece->getCell(pr, pc);
            if (!pieceCell) {
                continue;
            }
            const MapPos under = boardCellOf(anchor, pr, pc);
            const int r = under.row, c = under.column;
            // The caller has checked the placement; a cell off the board would corrupt the
            // grid's neighbours, so it is dropped with a log line instead.
            if (r < 0 || r >= board_.size() || c < 0 || c >= board_.size()) {
                eng::logf("dropBlock: cell (%d, %d) of the piece lands off the board at (%d, %d)",
                          pr, pc, r, c);
                continue;
            }
            const eng::Vec2 centre = board_.centre(r, c);
            UBlock* cell = UBlock::create();
            cell->initWithColor(colorNumber);
            cell->setScale(tray_.unitScale());
            cell->setPosition(pieceCell->worldPosition());
            board_.setCell(r, c, cell);
            cell->row = r;
            cell->column = c;
            cell->setScale(0.72f);
            cell->runAction(eng::scaleTo(0.02f, 1.0f));
            cell->runAction(eng::sequence({
                eng::easeOutCubic(eng::moveTo(0.2f, centre + eng::Vec2(0, 10))),
                eng::delay(0.05f),
                eng::callFunc([cell, r] { cell->setLocalZOrder(r); }),
                eng::easeOutCubic(eng::moveTo(0.2f, centre + eng::Vec2(0, 8))),
            }));
            cell->setState(BLOCK_STATE_PLACED);
            cell->moveShadow();
            layout_.gameRoot()->addChild(cell, 50);
        }
    }
    const int slot = piece->trayIndex;
    if (slot >= 0 && slot < TRAY_SLOTS) {
        tray_.detachSlot(slot);
    }
    // A piece that was not in its slot's entry leaves the tree all the same.
    if (piece->parent()) {
        Block* stray = piece;
        Tray::detach(stray);
    }
}

// Line clearing: after a placement every full row and column is marked, scored and cleared
// together; the same full-line count on a scratch copy predicts what a placement would clear.
namespace {

// Cleared cells start their exit at random moments within this many seconds, so that a line
// dissolves cell by cell.
constexpr float MAX_EXIT_DELAY = 0.15f;

}  // namespace

int GameScene::countFullLines() const {
    return board_.countFullLines();
}

void GameScene::check() {
    const int size = board_.sizeInPlay();
    // Both passes read the same, unchanged board: a crossing cell is marked once.
    for (int r = 0; r < size; ++r) {
        if (board_.rowIsFull(r)) {
            for (int c = 0; c < size; ++c) {
                board_.cell(r, c)->mark();
            }
        }
    }
    for (int c = 0; c < size; ++c) {
        if (board_.columnIsFull(c)) {
            for (int r = 0; r < size; ++r) {
                board_.cell(r, c)->mark();
            }
        }
    }
    checkAndAddCoin();
    int cleared = 0;
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            UBlock* cell = board_.cell(r, c);
            if (cell && cell->marked()) {
                ++cleared;
                eliminateBlock(cell);
            }
        }
    }
    if (cleared == 0) {
        checkPreBlock();
        return;
    }
    char sound[64];
    std::snprintf(sound, sizeof sound, "res/sound/sfx_combo_%d.mp3", scoring_.comboSoundIndex());
    playSoundEffect(sound);
    playVibration();
}

void GameScene::eliminateBlock(UBlock* cell) {
    if (!cell) {
        return;
    }
    const int r = cell->row, c = cell->column;
    if (r >= 0 && r < Board::MAP_SIZE && c >= 0 && c < Board::MAP_SIZE &&
        board_.cell(r, c) == cell) {
        board_.setCell(r, c, nullptr);
    }
    cell->eliminate(eng::random01() * MAX_EXIT_DELAY);
}

int GameScene::checkCanEliminateBlock(Block* piece, eng::Vec2 position) {
    return board_.countFullLinesWith(piece, convertToMapPosition(position));
}

// The line preview: while a piece hovers where it can be dropped, the cells already lying in the
// lines it would complete take its colour; everywhere else cells show their own colour.
namespace {

void showPreviewColor(UBlock* cell, int colorNumber) {
    // A new colour resets the state, so the preview's state comes after it.
    cell->setBlockColor(colorNumber);
    cell->setState(BLOCK_STATE_PLACED);
}

void showOwnColor(UBlock* cell) {
    cell->setOriginColor();
    cell->setState(BLOCK_STATE_NORMAL);
}

}  // namespace

void GameScene::tryChangeColor() {
    Block* piece = heldPiece_.piece();
    if (!piece) {
        return;
    }
    const int size = board_.sizeInPlay();
    const Board::Grid& laid =
        board_.withPieceOver(piece, convertToMapPosition(piece->worldPosition()));

    const int colorNumber = piece->getBlockColor();
    bool inFullRow[Board::MAP_SIZE][Board::MAP_SIZE] = {};
    for (int r = 0; r < size; ++r) {
        bool full = true;
        for (int c = 0; c < size && full; ++c) {
            full = laid[r][c] != nullptr;
        }
        for (int c = 0; c < size; ++c) {
            UBlock* cell = board_.cell(r, c);
            if (!cell) {
                continue;
            }
            if (full) {
                inFullRow[r][c] = true;
                showPreviewColor(cell, colorNumber);
            } else {
                showOwnColor(cell);
            }
        }
    }
    // A cell of a full row keeps the preview even when its column is not full.
    for (int c = 0; c < size; ++c) {
        bool full = true;
        for (int r = 0; r < size && full; ++r) {
            full = laid[r][c] != nullptr;
        }
        for (int r = 0; r < size; ++r) {
            UBlock* cell = board_.cell(r, c);
            if (!cell || inFullRow[r][c]) {
                continue;
            }
            if (full) {
                showPreviewColor(cell, colorNumber);
            } else {
                showOwnColor(cell);
            }
        }
    }
}

void GameScene::revertLinePreview() {
    const int size = board_.sizeInPlay();
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            if (UBlock* cell = board_.cell(r, c)) {
                showOwnColor(cell);
            }
        }
    }
}

// The finger's entry points: the engine's touch listener hands each touch to the finger, which
// asks the screen for the drop, the line check, rotate mode and the scheduler through its hooks.
void GameScene::installTouchHandlers() {
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->setSwallowTouches(false);
    listener->onBegan = [this](eng::Touch& touch) { return onTouchBegan(touch); };
    listener->onMoved = [this](eng::Touch& touch) { onTouchMoved(touch); };
    listener->onEnded = [this](eng::Touch& touch) { onTouchEnded(touch); };
    listener->onCancelled = [this](eng::Touch& touch) { onTouchCancelled(touch); };
    addListener(listener);
}

bool GameScene::onTouchBegan(eng::Touch& touch) {
    return finger_.press(touch.location());
}

void GameScene::popUpPressingBlock() {
    finger_.lift();
}

void GameScene::onTouchMoved(eng::Touch& touch) {
    finger_.move(touch.delta());
}

void GameScene::onTouchEnded(eng::Touch& touch) {
    finger_.release(touch.id() == KEY_TOUCH_ID);
}

void GameScene::onTouchCancelled(eng::Touch&) {
    finger_.cancel();
}

void GameScene::afterDrop() {
    // The points, the counters and the saved score of one drop go to the store in one write.
    eng::KeyValueStore::Batch batch;
    check();
    if (const GameState next = tutorialStateAfterDrop(round_.state()); next != round_.state()) {
        changeState(next);
    }
    // A drop ends rotate mode, charging its price only when the tray stood turned.
    if (rotateMode_.active()) {
        rotateMode_.dropTurned() ? exitRotateMode() : cancelRotateMode();
    }
    saveGameData();
}

Finger::Hooks GameScene::fingerHooks() {
    return {
        .rotateMode = [this] { return rotateMode_.active(); },
        .noteRotateDrop = [this](int slot) { rotateMode_.noteDrop(tray_.pieces(), slot); },
        .rotate = [this](int slot) { rotateBlock(slot); },
        .drop = [this](Block* piece, eng::Vec2 position) { dropBlock(piece, position); },
        .afterDrop = [this] { afterDrop(); },
        .showLinePreview = [this] { tryChangeColor(); },
        .hideLinePreview = [this] { revertLinePreview(); },
        .dealTray = [this] { flushPreBlocks(false, false); },
        .checkGameOver = [this] { checkGameOver(); },
        .homeOf = [this](int slot, const Block* piece) { return trayPositionFor(slot, piece); },
        .scheduleOnce = [this](eng::SchedulerCallback callback, float delay,
                               const char* key) { scheduleOnce(std::move(callback), delay, key); },
        .isScheduled = [this](const char* key) { return isScheduled(key); },
        .unschedule = [this](const char* key) { unschedule(key); },
    };
}

// The screen's tray entry points, which the dealer serves, and the idle hint that outlines the
// placement completing the most lines.
int GameScene::drawPoolColor() const {
    return tray_.drawColor();
}

eng::Vec2 GameScene::trayPositionFor(int slot, const Block* piece) const {
    return tray_.homeOf(slot, piece, *layout_.gameRoot());
}

void GameScene::clearTraySlot(int slot) {
    dealer_.clearSlot(slot);
}

void GameScene::flushPreBlocks(bool, bool) {
    dealer_.dealAll(layout_.gameRoot());
}

void GameScene::flushPreblock(int slot, int shape, int colorNumber) {
    dealer_.deal(slot, shape, colorNumber, layout_.gameRoot());
}

void GameScene::checkPreBlock() {
    dealer_.greyTest();
}

TrayDealer::Hooks GameScene::dealerHooks() {
    return {
        .play = [](const char* sound) { playSoundEffect(sound); },
        .pieceTaken = [this] { keys_.pieceTaken(*this); },
        .scheduleOnce = [this](eng::SchedulerCallback callback, float delay,
                               const char* key) { scheduleOnce(std::move(callback), delay, key); },
    };
}

void GameScene::showBlocksTip() {
    if (round_.state() != STATE_PLAYING) {
        return;
    }
    const std::optional<HintSpot> spot =
        findHintSpot(board_, tray_, round_.state(), 0, TRAY_SLOTS - 1);
    if (!spot || !tray_.outline(spot->slot)) {
        return;
    }
    Block* outline = tray_.outline(spot->slot);
    outline->setPosition(board_.centre(spot->cell.row, spot->cell.column));
    outline->setVisible(true);
    outline->setShowBlockShadow(false);
    outline->playBlinkBlockActions();
    idleHint_.markShown();
}

// What a gain shows and stores: the progress counter written, the running label started, the
// best label and the popup each outcome of a placement shows.
void GameScene::checkAndAddCoin() {
    const int lines = countFullLines();
    if (lines >= 1) {
        scoring_.extendCombo();
        addScoreByCount(lines);
        return;
    }
    scoring_.breakCombo();
    addScore(scoring_.dropScore());
    scoring_.setComboSoundIndex(0);
}

void GameScene::addScoreByCount(int lines) {
    const int points = scoring_.linePoints(lines);
    addScore(points);
    const int combo = scoring_.comboCount();
    const int soundIndex = scoring_.lineSoundIndex(lines);
    if (combo >= 2) {
        scorePopups_.showCombo(combo);
    } else if (lines >= 2) {
        scorePopups_.showPraise(lines);
    }
    scoring_.setComboSoundIndex(soundIndex);
    scorePopups_.showGain(points);
}

void GameScene::addScore(int points) {
    const Scoring::Gain gain = scoring_.add(points);
    if (gain.totalGrew) {
        settings::write(settings::KEY_TOTAL_SCORE, scoring_.totalScore());
    }
    // A burst of gains starts the running label once, 0.1 s after the last of them.
    scheduleOnce([this](float) { gunFen(); }, 0.1f, timer_keys::SCORE_LABEL);
    if (gain.reachesBest) {
        reachHighScore();
    }
    if (scoring_.score() >= scoring_.highScore()) {
        scoreTicker_.showBest(scoring_.score());
    }
}

// The round that survives closing the app: the tray's shapes and the board's cells go to the
// saved round's file, the score and the best score to the key-value store, and a restore puts
// back whatever of them it can trust.
namespace {

constexpr float PLACED_CELL_RISE = 8;
constexpr int FIRST_COLOR = 1;
constexpr int LAST_COLOR = 6;

// A stored score outside what a round can reach is read as the nearest reachable one.
std::int32_t reachableScore(std::int32_t stored, const char* key) {
    const std::int32_t reachable = std::clamp<std::int32_t>(stored, 0, Scoring::SCORE_CAP);
    if (reachable != stored) {
        eng::logf("GameScene: the stored \"%s\" %d is out of range; using %d", key, int(stored),
                  int(reachable));
    }
    return reachable;
}

}  // namespace

bool GameScene::saveGameData() {
    eng::KeyValueStore::Batch batch;
    settings::write(settings::KEY_SCORE, scoring_.score());
    settings::write(settings::KEY_HIGH_SCORE, scoring_.highScore());
    SavedRound round;
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        if (const Block* piece = tray_.piece(slot)) {
            round.blocks.push_back({piece->getShapeId(), slot});
        }
    }
    for (int r = 0; r < board_.size(); ++r) {
        for (int c = 0; c < board_.size(); ++c) {
            // The cell's own colour: a save can come while a drag previews lines in another.
            if (const UBlock* cell = board_.cell(r, c)) {
                round.boards.push_back({cell->getOriginColor(), r, c});
            }
        }
    }
    return GameSave::shared().save(round);
}

bool GameScene::placeRestoredCell(int colorNumber, int row, int column) {
    if (row < 0 || row >= board_.size() || column < 0 || column >= board_.size() ||
        colorNumber < FIRST_COLOR || colorNumber > LAST_COLOR) {
        eng::logf("GameScene: no cell of colour %d at row %d, column %d: outside the board",
                  colorNumber, row, column);
        return false;
    }
    if (board_.cell(row, column)) {
        eng::logf("GameScene: row %d, column %d already holds a cell; the second is left out", row,
                  column);
        return false;
    }
    UBlock* cell = UBlock::create();
    cell->initWithColor(colorNumber);
    cell->setState(BLOCK_STATE_PLACED);
    cell->setScale(1.0f);
    cell->setPosition(board_.centre(row, column) + eng::Vec2(0, PLACED_CELL_RISE));
    board_.setCell(row, column, cell);
    cell->row = row;
    cell->column = column;
    layout_.gameRoot()->addChild(cell, row);
    return true;
}

bool GameScene::readGameData(const std::string& path) {
    // A file that cannot be read restores nothing, like no file; the round dealt instead is
    // not saved over it.
    const eng::StoredFile file = GameSave::shared().read(path);
    if (file.state != eng::STORED_FILE_READ) {
        return false;
    }
    scoring_.setScore(
        reachableScore(settings::read(settings::KEY_SCORE), settings::KEY_SCORE.name));
    scoring_.setHighScore(
        reachableScore(settings::read(settings::KEY_HIGH_SCORE), settings::KEY_HIGH_SCORE.name));

    const SavedRound round = parseSavedRound(file.content, path);
    for (const SavedCell& cell : round.boards) {
        placeRestoredCell(cell.color, cell.row, cell.column);
    }
    playSoundEffect("res/sound/SCRAPE_Hollow_Fade_In_Out_mono.mp3");
    for (const SavedTrayPiece& piece : round.blocks) {
        flushPreblock(piece.slot, piece.shape, -1);
    }
    // The tray refills only after a drop, so a round restored without a piece could never go
    // on, nor end.
    if (!tray_.piece(0) && !tray_.piece(1) && !tray_.piece(2)) {
        eng::logf("%s: no tray piece was restored; dealing a new tray", path.c_str());
        flushPreBlocks(false, false);
        saveGameData();
    }
    return true;
}
