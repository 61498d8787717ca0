// The best-score celebration, the running score label and the results at the end of a round, as
// far as the rules need them: the results issue adds the celebration's layout, the ticker that
// counts the label up and the result popups.
#include "board/feedback.h"
#include "board/game_scene.h"
#include "board/label_text.h"
#include "engine/core/log.h"

void GameScene::reachHighScore() {
    playSoundEffect("res/sound/highscore.mp3");
}

void GameScene::gunFen() {
    // Until the ticker counts up from lastScore, the label shows the new score at once.
    setLabelText(scoreLabel, std::to_string(score));
}

void GameScene::showGameOver() {
    // Until the result popup exists, the round's end is only reported.
    eng::logf("GameScene: the round is over with %d points (best %d)", score, highScore);
}
