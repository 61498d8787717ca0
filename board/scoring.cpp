// Scoring: a point per cell of the dropped piece, a bonus per cleared line that grows with the
// combo, the cap, the best score, the progress counter and the popup each outcome shows.
#include <algorithm>
#include <cstdint>
#include <string>

#include "board/game_scene.h"
#include "board/label_text.h"
#include "board/timer_keys.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/layout/timeline.h"
#include "engine/scene/find_node.h"
#include "engine/scene/sprite.h"
#include "persistence/settings_keys.h"

namespace {

void showFrameOnSprite(eng::Node* root, std::string_view spriteName, const std::string& frame) {
    if (auto* sprite = dynamic_cast<eng::Sprite*>(eng::findNode(root, spriteName))) {
        if (eng::SpriteFrame* found = eng::SpriteFrameCache::shared().find(frame)) {
            sprite->setSpriteFrame(found);
        }
    }
}

void playFromStart(eng::Timeline* timeline, int lastFrame) {
    if (timeline) {
        timeline->playFrames(0, lastFrame, false);
    }
}

}  // namespace

void GameScene::checkAndAddCoin() {
    const int lines = countFullLines();
    if (lines >= 1) {
        ++comboCount;
        addScoreByCount(lines);
        return;
    }
    comboCount = 0;
    addScore(dropScore);
    comboSoundIndex = 0;
}

void GameScene::addScoreByCount(int lines) {
    lastScore = score;
    // A streak keeps the combo at its cap.
    comboCount = std::min(comboCount, COMBO_CAP);
    const int points = dropScore + lines * (5 * comboCount + 5);
    addScore(points);
    int soundIndex = lines;
    if (comboCount >= 2) {
        setLabelText(findNode(comboAnimation, "lb_combo"), std::to_string(comboCount));
        if (comboTimeline) {
            playFromStart(comboTimeline, comboTimeline->data().lastFrame());
        }
        soundIndex = comboCount;
    } else if (lines >= 2) {
        soundIndex = std::min(lines, COMBO_CAP);
        const std::size_t row = std::size_t(soundIndex - 2);
        showFrameOnSprite(praiseAnimation, "pan_soc_txt", praiseTextFrames[row]);
        showFrameOnSprite(praiseAnimation, "pan_sco_s", praiseShadowFrames[row]);
        if (praiseAnimation) {
            praiseAnimation->setVisible(true);
        }
        playFromStart(praiseTimeline, 100);
    }
    comboSoundIndex = soundIndex;
    if (scoreAnimation) {
        scoreAnimation->setVisible(true);
        setLabelText(findNode(scoreAnimation, "lb_sco"), "+" + std::to_string(points));
    }
    if (scoreTimeline) {
        playFromStart(scoreTimeline, scoreTimeline->data().lastFrame());
    }
}

void GameScene::addScore(int points) {
    const int old = score;
    const int oldBest = highScore;
    lastScore = old;
    score = int(std::min<std::int64_t>(std::int64_t(old) + points, SCORE_CAP));
    if (totalScore <= TOTAL_SCORE_LIMIT) {
        totalScore += points;
        settings::write(settings::KEY_TOTAL_SCORE, totalScore);
    }
    if (score > highScore) {
        highScore = score;
    }
    // A burst of gains starts the running label once, 0.1 s after the last of them.
    scheduleOnce([this](float) { gunFen(); }, 0.1f, timer_keys::SCORE_LABEL);
    if (old < oldBest && score >= highScore) {
        reachHighScore();
    }
    if (score >= highScore) {
        setLabelText(bestScoreLabel, std::to_string(score));
    }
}
