// What a gain shows and stores: the progress counter written, the running label started, the
// best label and the popup each outcome of a placement shows.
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
        scoring_.extendCombo();
        addScoreByCount(lines);
        return;
    }
    scoring_.breakCombo();
    addScore(scoring_.dropScore());
    scoring_.setComboSoundIndex(0);
}

void GameScene::addScoreByCount(int lines) {
    const int points = scoring_.linePoints(lines);
    addScore(points);
    const int combo = scoring_.comboCount();
    const int soundIndex = scoring_.lineSoundIndex(lines);
    if (combo >= 2) {
        setLabelText(eng::findNode(comboAnimation, "lb_combo"), std::to_string(combo));
        if (comboTimeline) {
            playFromStart(comboTimeline, comboTimeline->data().lastFrame());
        }
    } else if (lines >= 2) {
        const std::size_t row = std::size_t(soundIndex - 2);
        showFrameOnSprite(praiseAnimation, "pan_soc_txt", praiseTextFrames[row]);
        showFrameOnSprite(praiseAnimation, "pan_sco_s", praiseShadowFrames[row]);
        if (praiseAnimation) {
            praiseAnimation->setVisible(true);
        }
        playFromStart(praiseTimeline, 100);
    }
    scoring_.setComboSoundIndex(soundIndex);
    if (scoreAnimation) {
        scoreAnimation->setVisible(true);
        setLabelText(eng::findNode(scoreAnimation, "lb_sco"), "+" + std::to_string(points));
    }
    if (scoreTimeline) {
        playFromStart(scoreTimeline, scoreTimeline->data().lastFrame());
    }
}

void GameScene::addScore(int points) {
    const Scoring::Gain gain = scoring_.add(points);
    if (gain.totalGrew) {
        settings::write(settings::KEY_TOTAL_SCORE, scoring_.totalScore());
    }
    // A burst of gains starts the running label once, 0.1 s after the last of them.
    scheduleOnce([this](float) { gunFen(); }, 0.1f, timer_keys::SCORE_LABEL);
    if (gain.reachesBest) {
        reachHighScore();
    }
    if (scoring_.score() >= scoring_.highScore()) {
        setLabelText(bestScoreLabel, std::to_string(scoring_.score()));
    }
}
