/*
 * Polls the game save from a callback on its own label, which starts hidden and shows while the
 * save is behind. The label's visibility doubles as the last state seen, so only a change starts
 * or stops the retries, each failed one scheduling the next.
 */
#include "board/save_failure_notice.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/ui/text_label.h"
#include "persistence/game_save.h"

namespace {

constexpr float FONT_SIZE = 30;
// Along the bottom edge, under the tray.
constexpr float BOTTOM_MARGIN = 36;
constexpr eng::Color4B TEXT_COLOR{255, 236, 200, 230};
// Above the main layout and its popups, below the effect animations.
constexpr int Z_ORDER = 1;
constexpr const char* WATCH_KEY = "watchSaves";
constexpr const char* RETRY_KEY = "retrySave";

}  // namespace

void SaveFailureNotice::attach(eng::Node* screen) {
    const eng::View& view = eng::Director::shared().view();
    label_ = eng::TextLabel::create(TEXT, "", FONT_SIZE);
    label_->setName(NODE_NAME);
    label_->setTextColor(TEXT_COLOR);
    label_->setPosition(view.visibleOrigin() +
                        eng::Vec2(view.visibleSize().width / 2, BOTTOM_MARGIN));
    label_->setVisible(false);
    screen->addChild(label_, Z_ORDER);
    label_->schedule([this](float) { watch(); }, 0, WATCH_KEY);
}

void SaveFailureNotice::watch() {
    const bool behind = GameSave::shared().isBehind();
    // No change since the last poll; going on would log again and reset the retry delay.
    if (behind == label_->isVisible()) {
        return;
    }
    label_->setVisible(behind);
    if (behind) {
        eng::logf("SaveFailureNotice: progress is not being saved; trying again");
        retryDelay_ = FIRST_RETRY;
        label_->scheduleOnce([this](float) { retry(); }, retryDelay_, RETRY_KEY);
    } else {
        eng::logf("SaveFailureNotice: progress is saved again");
        // A retry may still be pending from the last failure.
        label_->unschedule(RETRY_KEY);
    }
}

void SaveFailureNotice::retry() {
    // Success ends the chain; hiding the label is left to watch().
    if (GameSave::shared().retry()) {
        return;
    }
    // A first wait of d is followed by 2d, then 4d, until LONGEST_RETRY caps it.
    retryDelay_ = std::min(retryDelay_ * 2, LONGEST_RETRY);
    label_->scheduleOnce([this](float) { retry(); }, retryDelay_, RETRY_KEY);
}
