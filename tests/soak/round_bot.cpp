/*
 * Plays the game through the scripted runner one event at a time. RoundBot holds only a reference
 * to the runner, which must outlive it; the running scene is looked up afresh in step and
 * startNextRound, and its game state decides what happens. playRound repeats step until the round
 * is over, then startNextRound until play resumes, with one event budget across both loops.
 */
#include "tests/soak/round_bot.h"

#include <string>
#include <vector>

#include "apps/headless/script.h"
#include "board/game_scene.h"
#include "engine/scene/director.h"
#include "pieces/block.h"

namespace soak {

GameScene* shownGame() {
    return dynamic_cast<GameScene*>(eng::Director::shared().runningScene());
}

BotMove RoundBot::step() {
    GameScene* game = shownGame();
    // Tested ahead of the playing check, which a finished round fails too: otherwise it would
    // count as waiting and playRound would spend its whole budget.
    if (game && game->gameState == STATE_OVER) {
        return BotMove::ROUND_OVER;
    }
    // The tutorial's steps are played too: there a piece fits only on the step's target.
    const bool playing =
        game && (game->gameState == STATE_PLAYING ||
                 (game->gameState >= STATE_TUTORIAL_1 && game->gameState <= STATE_TUTORIAL_3));
    if (!playing || game->inputLocked) {
        runner_.advance(1);
        return BotMove::WAITED;
    }
    for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
        Block* piece = game->preBlocks[slot];
        if (!piece) {
            continue;
        }
        for (int r = 0; r < game->boardSize; ++r) {
            for (int c = 0; c < game->boardSize; ++c) {
                if (!game->canDropBlock(piece, game->mapCenters[r][c])) {
                    continue;
                }
                runner::Command drag;
                drag.kind = runner::CommandKind::DRAG;
                drag.line = "drag " + std::to_string(slot) + " " + std::to_string(r) + " " +
                            std::to_string(c);
                drag.slot = slot;
                drag.row = r;
                drag.column = c;
                std::string error;
                // A drag that fails costs one frame and is reported as waiting, so playRound does
                // not count it as a drop; the next step searches again from slot 0.
                if (!runner_.run({drag}, error)) {
                    runner_.advance(1);
                    return BotMove::WAITED;
                }
                return BotMove::DROPPED;
            }
        }
    }
    // Every piece left is stuck while the round goes on: the tray is being dealt anew, or the
    // game-over test has yet to run.
    runner_.advance(1);
    return BotMove::WAITED;
}

bool RoundBot::startNextRound() {
    GameScene* game = shownGame();
    if (game && game->gameState == STATE_PLAYING) {
        return true;
    }
    runner::Command tap;
    tap.kind = runner::CommandKind::TAP;
    tap.line = "tap btn_try_again";
    tap.name = "btn_try_again";
    std::string error;
    if (!runner_.run({tap}, error)) {
        runner_.advance(1);
    }
    // Looked up again because the tap or the frame may have replaced the running scene, leaving
    // the earlier pointer stale.
    game = shownGame();
    return game && game->gameState == STATE_PLAYING;
}

int RoundBot::playRound(int maxEvents, const std::function<void()>& afterEvent) {
    int drops = 0;
    int events = 0;
    for (; events < maxEvents; ++events) {
        const BotMove move = step();
        if (afterEvent) {
            afterEvent();
        }
        if (move == BotMove::ROUND_OVER) {
            break;
        }
        drops += move == BotMove::DROPPED ? 1 : 0;
    }
    // Carries on from the same counter: with maxEvents 10 and the end found at index 7, indexes 7,
    // 8 and 9 remain for starting the next round. If the first loop used up the budget, this one
    // is skipped and the result is -1.
    for (; events < maxEvents; ++events) {
        const bool started = startNextRound();
        if (afterEvent) {
            afterEvent();
        }
        if (started) {
            return drops;
        }
    }
    return -1;
}

}  // namespace soak
