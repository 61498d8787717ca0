// The end of a round: the exact game-over test (every piece left fits nowhere as it stands), the
// rotation help's decision, and the round's close with the record, the grey board and the
// results two seconds later.
#include "board/game_scene.h"
#include "board/piece_fit.h"
#include "board/timer_keys.h"
#include "engine/actions/action_factories.h"
#include "engine/core/random.h"
#include "persistence/settings_keys.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "platform/feedback.h"
#include "platform/host_bridge.h"

namespace {

constexpr eng::Color3B OVER_TINT{100, 100, 100};
constexpr float LONGEST_TINT = 1.5f;
constexpr float RESULTS_DELAY = 2.0f;

// The tutorial steps and a finished round take no game-over test.
bool testsForGameOver(GameState state) {
    return state == STATE_NONE || state == STATE_PLAYING;
}

}  // namespace

void GameScene::checkGameOver() {
    if (!testsForGameOver(round_.state())) {
        return;
    }
    int present = 0;
    int fitting = 0;
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        if (tray_.piece(slot)) {
            ++present;
            fitting += tray_.greyUnlessItFits(slot, board_, round_.state()) ? 1 : 0;
        }
    }
    const int stuck = present - fitting;

    if (stuck == 1 && present >= 2 && fitting >= 1) {
        if (!coins_.canAfford(RotateMode::PRICE)) {
            return;
        }
        // Four quarter turns bring each stuck piece back as it was.
        int rotatedFits = 0;
        for (Block* piece : tray_.pieces()) {
            if (!piece || !piece->getGray()) {
                continue;
            }
            for (int turn = 0; turn < 4; ++turn) {
                piece->rotate();
                const PieceFit fit(board_, round_.state(), *piece);
                for (int r = 0; r < board_.size(); ++r) {
                    for (int c = 0; c < board_.size(); ++c) {
                        rotatedFits += fit.fitsAt(board_.centre(r, c)) ? 1 : 0;
                    }
                }
            }
        }
        if (rotatedFits > 0 && !rotateMode_.active()) {
            autoUseRotate();
        }
    }
    // An empty tray is about to be dealt anew; it never ends the round.
    if (present > 0 && fitting == 0 && !rotateMode_.active()) {
        gameOver();
    }
}

void GameScene::gameOver() {
    round_.setState(STATE_OVER);
    realOver();
}

void GameScene::realOver() {
    removeRotateHand();
    reloadAds();
    // Ending on the best score counts as a record too.
    if (scoring_.recordAtEnd()) {
        reportHighScoreToGameCenter(scoring_.highScore());
        settings::write(settings::KEY_HIGH_SCORE, scoring_.highScore());
        settings::write(settings::KEY_HIGH_SCORE_COUNT, scoring_.highScoreCount());
    }
    playSoundEffect("res/sound/lose.mp3");
    round_.setState(STATE_OVER);

    for (Block* preview : tray_.previews()) {
        if (preview) {
            preview->setVisible(false);
        }
    }
    for (int r = 0; r < board_.size(); ++r) {
        for (int c = 0; c < board_.size(); ++c) {
            if (UBlock* cell = board_.cell(r, c)) {
                cell->setCascadeColorEnabled(true);
                cell->runAction(eng::tintTo(eng::random01() * LONGEST_TINT, OVER_TINT));
            }
        }
    }
    for (Block* piece : tray_.pieces()) {
        if (piece) {
            piece->setVisible(false);
        }
    }
    scheduleOnce([this](float) { showGameOver(); }, RESULTS_DELAY, timer_keys::RESULTS);
}
