// The round's results: which popup opens, with what it plays and logs around it.
#include "results/round_results.h"

#include "board/scoring.h"
#include "engine/core/log.h"
#include "platform/host_bridge.h"
#include "platform/sound_manager.h"
#include "results/result_popup.h"

void showRoundResults(const Scoring& scoring, ResultPopup& resultPopup,
                      const std::function<void()>& showRecord) {
    eng::logf("GameScene: the round is over with %d points (best %d)", scoring.score(),
              scoring.highScore());
    resultPopup.showScores(scoring.score(), scoring.highScore());
    SoundManager& sound = SoundManager::getInstance();
    sound.playEffect("res/sound/sfx_1_minute.mp3");
    sound.playEffect("res/sound/layer_in.mp3");
    // The round's end has raised the best to a score that reached it, so only a lower score
    // gets the plain result.
    if (scoring.score() >= scoring.highScore()) {
        showRecord();
    } else {
        resultPopup.open(scoring.score());
    }
    showGameOverAd();
}
