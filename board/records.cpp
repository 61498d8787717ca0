// The best-score celebration and the running score label, as far as the rules need them: the
// results issue adds the celebration's layout and the ticker that counts the label up.
#include "board/feedback.h"
#include "board/game_scene.h"
#include "board/label_text.h"

void GameScene::reachHighScore() {
    playSoundEffect("res/sound/highscore.mp3");
}

void GameScene::gunFen() {
    // Until the ticker counts up from lastScore, the label shows the new score at once.
    setLabelText(scoreLabel, std::to_string(score));
}
