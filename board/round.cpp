// The start of a round. For now it clears the board and the tray and resets the round's numbers
// from the key-value store; the round issue adds the tutorial, the saved round and the deal.
#include "board/game_scene.h"
#include "board/label_text.h"
#include "engine/store/key_value_store.h"
#include "pieces/block.h"
#include "pieces/u_block.h"

void GameScene::restart() {
    idleTime = 0;
    for (auto& row : mapCells) {
        for (UBlock*& cell : row) {
            if (cell) {
                cell->removeFromParent();
                cell = nullptr;
            }
        }
    }
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        detachPiece(preBlocks[slot]);
        detachPiece(landingPreviews[slot]);
        detachPiece(tipBlocks[slot]);
    }

    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    pressingBlock = nullptr;
    gameState = STATE_PLAYING;
    inputLocked = false;
    score = 0;
    highScore = store.getInt("highScore", 0);
    lastScore = 0;
    rotateHoldTime = 0;
    comboCount = 0;
    totalScore = store.getInt("totalScore", 0);
    colorPool = {2, 4, 4, 5, 5, 6, 6};

    setLabelText(scoreLabel, std::to_string(score));
    setLabelText(bestScoreLabel, std::to_string(highScore));
}
