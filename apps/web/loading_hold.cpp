#include "apps/web/loading_hold.h"

#include "engine/backend/web/web_content.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "shell/loading_scene.h"

namespace web {

void LoadingHold::beforeFrame(double dt) {
    auto* loading = dynamic_cast<LoadingScene*>(eng::Director::shared().runningScene());
    if (!loading) {
        return;
    }
    // The step this frame would run, as the scene counts it; step 0 reads nothing.
    const float progress = loading->progress + float(dt) * LoadingScene::PROGRESS_RATE;
    const int step = int(progress * 100 / 10);
    const bool hold = loading->agreed && step >= 1 && step > eng::WebContent::readyThroughStep();
    // Paused again on every held frame, so that a resume from elsewhere (the page coming back
    // to the foreground) cannot let the step through.
    if (hold) {
        loading->pause();
    }
    if (hold == holding_) {
        return;
    }
    holding_ = hold;
    if (hold) {
        eng::logf("web: loading step %d waits for its files to arrive", step);
    } else {
        eng::logLine("web: the files are here; the loading goes on");
        loading->resume();
    }
}

}  // namespace web
