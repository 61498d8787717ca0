/*
 * Plays a life move by move, choosing each step from the live game and one seeded random
 * generator. A move reads the scene, settles on a drag, a turn, a settings visit or a wait, and
 * hands its script lines to the runner one at a time. A line joins the script only once it has
 * run, so the script and the dump count describe what the game really went through. The first
 * failing line stops the life, except for the tap that starts the next round, which may fail and
 * be tried again on a later move.
 */
#include "tests/crash_safety/life_player.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "apps/headless/script.h"
#include "shell/game_scene.h"
#include "engine/scene/director.h"
#include "pieces/block.h"
#include "pieces/u_block.h"

namespace crash {
namespace {

constexpr double SETTINGS_CHANCE = 0.12;
// Rolled once per settings visit, so about 0.12 * 0.25 = 3% of the moves made while the round
// accepts input restart it.
constexpr double RESTART_CHANCE = 0.25;
constexpr double BEST_PLACE_CHANCE = 0.7;
constexpr int MOST_SWITCH_FLIPS = 3;
// The drop's line check comes 0.4 s after the finger lifts, and the save with it.
constexpr const char* AFTER_DROP = "wait 0.5";
// Popups slide in and out in about half a second.
constexpr const char* AFTER_POPUP = "wait 0.6";
constexpr const char* IDLE = "wait 0.25";

// The row and column are the anchor's cell, passed unchanged to the drag command.
struct Placement {
    int slot = 0;
    int row = 0;
    int column = 0;
    int lines = 0;
};

// Null when another scene, or none, is running. Each move asks again instead of keeping the
// pointer from the move before.
GameScene* runningGame() {
    return dynamic_cast<GameScene*>(eng::Director::shared().runningScene());
}

// The rows and columns the piece would fill with its anchor on (row, column); the anchor is the
// piece's matrix slot (4, 2), as on the board.
int linesFilled(const GameScene& game, const Block& piece, int row, int column) {
    bool taken[Board::MAP_SIZE][Board::MAP_SIZE] = {};
    for (int r = 0; r < game.board().size(); ++r) {
        for (int c = 0; c < game.board().size(); ++c) {
            taken[r][c] = game.board().cell(r, c) != nullptr;
        }
    }
    for (int pr = 0; pr < Block::MATRIX_SIZE; ++pr) {
        for (int pc = 0; pc < Block::MATRIX_SIZE; ++pc) {
            if (const UBlock* cell = piece.getCell(pr, pc)) {
                // A cell at matrix slot (5, 2) with the anchor on (3, 6) lands on row 3 + 5 - 4 =
                // 4, column 6 + 2 - 2 = 6. The indexes are used as they come, so call this only
                // for a place canDropBlock has accepted.
                taken[row + cell->row - 4][column + cell->column - 2] = true;
            }
        }
    }
    int lines = 0;
    for (int i = 0; i < game.board().size(); ++i) {
        bool fullRow = true;
        bool fullColumn = true;
        for (int j = 0; j < game.board().size(); ++j) {
            fullRow = fullRow && taken[i][j];
            fullColumn = fullColumn && taken[j][i];
        }
        // A row and a column completed by the same piece count as two lines, even where they
        // cross.
        lines += (fullRow ? 1 : 0) + (fullColumn ? 1 : 0);
    }
    return lines;
}

std::vector<Placement> fittingPlacements(GameScene& game) {
    std::vector<Placement> fits;
    for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
        Block* piece = game.tray().piece(slot);
        if (!piece) {
            continue;
        }
        for (int r = 0; r < game.board().size(); ++r) {
            for (int c = 0; c < game.board().size(); ++c) {
                if (game.canDropBlock(piece, game.board().centre(r, c))) {
                    fits.push_back({slot, r, c, linesFilled(game, *piece, r, c)});
                }
            }
        }
    }
    return fits;
}

}  // namespace

bool LifePlayer::play(int moves, std::string& error) {
    if (!runLines({"dump"}, error)) {
        return false;
    }
    for (int move = 0; move < moves; ++move) {
        if (!playMove(error)) {
            return false;
        }
    }
    return true;
}

bool LifePlayer::playMove(std::string& error) {
    GameScene* game = runningGame();
    if (!game) {
        error = "the game screen is not showing";
        return false;
    }
    if (game->round().state() == STATE_OVER) {
        // The results come a while after the round's end; their button starts the next round.
        if (tryLine("tap btn_try_again")) {
            return runLines({AFTER_POPUP, "dump"}, error);
        }
        return runLines({IDLE, "dump"}, error);
    }
    // Waiting uses up a move too, so a life can hold fewer real actions than its move count.
    if (game->round().state() != STATE_PLAYING || game->round().inputLocked()) {
        return runLines({IDLE, "dump"}, error);
    }
    if (chance(SETTINGS_CHANCE)) {
        return visitSettings(error);
    }
    return dragSomewhere(*game, error);
}

bool LifePlayer::visitSettings(std::string& error) {
    if (!runLines({"tap btn_pause", AFTER_POPUP}, error)) {
        return false;
    }
    std::uniform_int_distribution<int> flips(1, MOST_SWITCH_FLIPS);
    for (int flip = flips(rng_); flip > 0; --flip) {
        // The dump after each flip gives every flip its own window between two dumps.
        if (!runLines({chance(0.5) ? "tap btn_voice" : "tap btn_shake", "dump"}, error)) {
            return false;
        }
    }
    return runLines(
        {chance(RESTART_CHANCE) ? "tap btn_restart" : "tap btn_close", AFTER_POPUP, "dump"}, error);
}

bool LifePlayer::dragSomewhere(GameScene& game, std::string& error) {
    std::vector<Placement> fits = fittingPlacements(game);
    if (fits.empty()) {
        // In rotate mode the way on is to turn a stuck piece; otherwise the game-over test or a
        // new deal is on its way.
        if (game.rotateMode().active()) {
            return turnGreyPiece(game, error);
        }
        return runLines({IDLE, "dump"}, error);
    }
    int mostLines = 0;
    for (const Placement& fit : fits) {
        mostLines = std::max(mostLines, fit.lines);
    }
    // With places clearing 0, 1, 2 and 2 lines, 70% of the time only the last two stay; otherwise
    // all four compete equally. At least one place always survives, which the pick's size() - 1
    // relies on.
    if (mostLines > 0 && chance(BEST_PLACE_CHANCE)) {
        std::erase_if(fits, [&](const Placement& fit) { return fit.lines < mostLines; });
    }
    const Placement& pick =
        fits[std::uniform_int_distribution<std::size_t>(0, fits.size() - 1)(rng_)];
    const std::string drag = "drag " + std::to_string(pick.slot) + " " + std::to_string(pick.row) +
                             " " + std::to_string(pick.column);
    return runLines({drag, AFTER_DROP, "dump"}, error);
}

bool LifePlayer::turnGreyPiece(GameScene& game, std::string& error) {
    std::vector<const Block*> grey;
    for (const Block* piece : game.tray().pieces()) {
        if (piece && piece->getGray()) {
            grey.push_back(piece);
        }
    }
    if (grey.empty()) {
        return runLines({IDLE, "dump"}, error);
    }
    const Block* piece = grey[std::uniform_int_distribution<std::size_t>(0, grey.size() - 1)(rng_)];
    // A touch that lifts before the piece does turns it. Nine digits bring the float back
    // exactly, so the replay touches the same point.
    const eng::Vec2 at = piece->worldPosition();
    char point[64];
    // Both commands share this text, so the finger lifts exactly where it touched.
    std::snprintf(point, sizeof point, "%.9g %.9g", double(at.x), double(at.y));
    return runLines({std::string("down ") + point, std::string("up ") + point, "dump"}, error);
}

bool LifePlayer::runLines(const std::vector<std::string>& lines, std::string& error) {
    for (const std::string& line : lines) {
        std::istringstream text(line + "\n");
        runner::ScriptResult parsed = runner::parseScript(text);
        if (!parsed.ok || parsed.commands.size() != 1) {
            error = "the player made a bad line: " + line + ": " + parsed.error;
            return false;
        }
        if (!runner_.run(parsed.commands, error)) {
            return false;
        }
        script_ += line + "\n";
        // Counted only after the runner succeeds, so a failed dump is left out.
        dumps_ += parsed.commands.front().kind == runner::CommandKind::DUMP ? 1 : 0;
    }
    return true;
}

// Dumps are not counted here, so a dump line must go through runLines.
bool LifePlayer::tryLine(const std::string& line) {
    std::istringstream text(line + "\n");
    runner::ScriptResult parsed = runner::parseScript(text);
    std::string ignored;
    if (!parsed.ok || !runner_.run(parsed.commands, ignored)) {
        return false;
    }
    script_ += line + "\n";
    return true;
}

// Every call advances the shared generator, so adding, dropping or reordering one changes all
// later choices for a given seed.
bool LifePlayer::chance(double probability) {
    return std::uniform_real_distribution<double>(0, 1)(rng_) < probability;
}

}  // namespace crash
