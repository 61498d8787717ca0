// The saved round: what a save writes of the board, the tray and the score, and how a restore
// checks each value before it lays the round out again.
#include "board/round_snapshot.h"

#include <algorithm>
#include <cstdint>

#include "board/board.h"
#include "board/scoring.h"
#include "board/tray.h"
#include "board/tray_dealer.h"
#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "persistence/game_save.h"
#include "persistence/saved_round.h"
#include "persistence/settings_keys.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "platform/feedback.h"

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

bool RoundSnapshot::save() const {
    eng::KeyValueStore::Batch batch;
    settings::write(settings::KEY_SCORE, scoring_.score());
    settings::write(settings::KEY_HIGH_SCORE, scoring_.highScore());
    SavedRound round;
    for (int slot = 0; slot < Tray::SLOTS; ++slot) {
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

bool RoundSnapshot::placeCell(int colorNumber, int row, int column, eng::Node* layer) {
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
    layer->addChild(cell, row);
    return true;
}

bool RoundSnapshot::restore(const std::string& path, eng::Node* layer) {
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
        placeCell(cell.color, cell.row, cell.column, layer);
    }
    playSoundEffect("res/sound/SCRAPE_Hollow_Fade_In_Out_mono.mp3");
    for (const SavedTrayPiece& piece : round.blocks) {
        dealer_.deal(piece.slot, piece.shape, -1, layer);
    }
    // The tray refills only after a drop, so a round restored without a piece could never go
    // on, nor end.
    if (tray_.isEmpty()) {
        eng::logf("%s: no tray piece was restored; dealing a new tray", path.c_str());
        dealer_.dealAll(layer);
        save();
    }
    return true;
}
