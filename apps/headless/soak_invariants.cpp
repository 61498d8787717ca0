/*
 * Tests the live game state against a chain of rules and returns at the first that fails, pairing
 * the rule's label with a sentence that gives the values found. The touch and stored coin rules
 * come first because the others need the game screen, and the check ends there when another scene
 * runs. Only the score rule has a memory: the last score is updated at the very end, so a call
 * that stops earlier leaves the old value for the next comparison.
 */
#include "apps/headless/soak_invariants.h"

#include <algorithm>
#include <set>
#include <string>

#include "apps/headless/round_bot.h"
#include "shell/game_scene.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/store/key_value_store.h"
#include "pieces/block.h"
#include "pieces/u_block.h"

namespace soak {

namespace {

using runner::BrokenInvariant;

constexpr const char* CELLS = "cells in place";
constexpr const char* TRAY = "tray slots";
constexpr const char* SCORE = "score";
constexpr const char* COINS = "coins";
constexpr const char* TOUCHES = "touches";

std::string at(int r, int c) {
    return "(" + std::to_string(r) + ", " + std::to_string(c) + ")";
}

// Scans the whole map row by row and describes the first bad cell; empty squares are skipped, so
// an empty board passes.
std::optional<BrokenInvariant> checkBoard(const GameScene& game) {
    std::set<const UBlock*> seen;
    for (int r = 0; r < Board::MAP_SIZE; ++r) {
        for (int c = 0; c < Board::MAP_SIZE; ++c) {
            const UBlock* cell = game.board().cell(r, c);
            if (!cell) {
                continue;
            }
            // The map can be larger than the board in play. Indices start at 0, so a row or column
            // equal to size() is already outside.
            if (r >= game.board().size() || c >= game.board().size()) {
                return BrokenInvariant{CELLS, "a cell is stored off the board at " + at(r, c)};
            }
            if (cell->row != r || cell->column != c) {
                return BrokenInvariant{CELLS, "the cell stored at " + at(r, c) + " says it is at " +
                                                  at(cell->row, cell->column)};
            }
            if (!seen.insert(cell).second) {
                return BrokenInvariant{CELLS, "the cell at " + at(r, c) + " is stored twice"};
            }
            // A stored cell must also sit directly under the layout's game root, which catches one
            // that left the scene while the map still points at it.
            if (cell->parent() != game.layout().gameRoot()) {
                return BrokenInvariant{CELLS, "the cell at " + at(r, c) + " is not on the board"};
            }
        }
    }
    return std::nullopt;
}

// Tells the reset of a new round from a score lost in the middle of one.
bool boardEmpty(const GameScene& game) {
    for (const auto& row : game.board().cells()) {
        for (const UBlock* cell : row) {
            if (cell) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::optional<BrokenInvariant> SoakInvariants::check(int fingersDown) {
    // A piece carried by keys is held by the keys' own touch.
    const GameScene* shown = shownGame();
    const std::size_t keys = shown && shown->keys().play().carriedSlot(*shown) >= 0 ? 1 : 0;
    const std::size_t all = eng::TouchDispatcher::shared().heldTouchCount();
    // The counts are unsigned, so no more than `all` is taken away: with 0 touches held and 1
    // piece carried this gives 0 - 0 = 0, where a plain subtraction would wrap to a huge number.
    const std::size_t held = all - std::min(all, keys);
    if (fingersDown == 0 && held != 0) {
        return BrokenInvariant{TOUCHES,
                               std::to_string(held) + " touches are still held after their end"};
    }
    // Fewer touches than fingers passes: 2 fingers with 1 held touch is accepted, 1 finger with 2
    // is not.
    if (held > std::size_t(fingersDown)) {
        return BrokenInvariant{TOUCHES, std::to_string(held) + " touches are held by " +
                                            std::to_string(fingersDown) + " fingers down"};
    }
    // A store without a balance yet reads as 0 and passes.
    const int storedCoins = eng::KeyValueStore::shared().getInt("coin", 0);
    if (storedCoins < 0) {
        return BrokenInvariant{COINS, "the stored balance is " + std::to_string(storedCoins)};
    }
    const GameScene* game = shownGame();
    if (!game) {
        return std::nullopt;
    }
    if (auto broken = checkBoard(*game)) {
        return broken;
    }
    for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
        if (const Block* piece = game->tray().piece(slot); piece && piece->trayIndex != slot) {
            return BrokenInvariant{TRAY, "the piece in slot " + std::to_string(slot) +
                                             " says it is in slot " +
                                             std::to_string(piece->trayIndex)};
        }
    }
    if (game->coins().balance() < 0) {
        return BrokenInvariant{COINS, "the balance is " + std::to_string(game->coins().balance())};
    }
    if (game->scoring().score() < 0 || game->scoring().score() > Scoring::SCORE_CAP) {
        return BrokenInvariant{SCORE, "the score is " + std::to_string(game->scoring().score()) +
                                          ", outside 0 to " + std::to_string(Scoring::SCORE_CAP)};
    }
    // A round starts at zero on an empty board; anywhere else the score only grows.
    if (game->scoring().score() < lastScore_ &&
        (game->scoring().score() != 0 || !boardEmpty(*game))) {
        return BrokenInvariant{SCORE, "the score fell from " + std::to_string(lastScore_) + " to " +
                                          std::to_string(game->scoring().score()) +
                                          " within a round"};
    }
    // With 120 remembered, a score of 0 on an empty board is accepted and stored here, so the new
    // round is compared from 0; a 0 with cells still on the board has already been reported as a
    // fall.
    lastScore_ = game->scoring().score();
    return std::nullopt;
}

}  // namespace soak
