// The frame loop and the scene stack.
#include "engine/scene/director.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/release_pool.h"

namespace eng {

Director& Director::shared() {
    // Never destroyed: nodes that outlive main() still reach the scheduler when they die.
    static Director* director = new Director();
    return *director;
}

void Director::setAnimationInterval(float seconds) {
    // NaN passes a plain `<= 0` test, so finiteness is checked as well.
    if (!std::isfinite(seconds) || seconds <= 0) {
        logf("director: animation interval %g ignored", double(seconds));
        return;
    }
    animationInterval_ = seconds;
}

void Director::runWithScene(Scene* scene) {
    if (!stack_.empty()) {
        logLine("director: runWithScene with a scene already running; use pushScene");
        return;
    }
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logLine("director: no scene to push");
        return;
    }
    scene->retain();
    stack_.push_back(scene);
}

void Director::popScene() {
    if (stack_.empty()) {
        logLine("director: no scene to pop");
        return;
    }
    // Unlike other pops, the last one does not wait for the next frame: end() takes the scene off
    // at once.
    if (stack_.size() == 1) {
        end();
        return;
    }
    Scene* top = stack_.back();
    stack_.pop_back();
    // A running scene stays alive past the release below through the retain taken when it was
    // entered; applySceneChange exits and cleans it up next frame.
    if (top != running_) {
        // Never entered: nothing to exit.
        top->cleanup();
    }
    top->release();
}

// Compares only the stack's top with the running scene, so changes between two frames collapse: a
// scene pushed and popped again before the next frame is never entered.
void Director::applySceneChange() {
    Scene* next = stack_.empty() ? nullptr : stack_.back();
    if (next == running_) {
        return;
    }
    if (Scene* leaving = running_) {
        running_ = nullptr;
        leaving->onExit();
        // A scene merely covered by a push is still on the stack and keeps its actions and
        // callbacks for its return; one that has left the stack is cleaned up.
        if (std::find(stack_.begin(), stack_.end(), leaving) == stack_.end()) {
            leaving->cleanup();
        }
        leaving->release();
    }
    if (next) {
        next->retain();
        running_ = next;
        next->onEnter();
    }
}

void Director::takeOffAllScenes() {
    if (Scene* leaving = running_) {
        running_ = nullptr;
        leaving->onExit();
        leaving->cleanup();
        leaving->release();
    }
    // Iterates over a local list, so scene code that touches the stack during cleanup cannot
    // invalidate the loop.
    std::vector<Scene*> scenes = std::move(stack_);
    stack_.clear();
    for (Scene* scene : scenes) {
        scene->cleanup();
        scene->release();
    }
}

void Director::end() {
    if (frameObserver_) {
        frameObserver_->onEnd();
    }
    ended_ = true;
    takeOffAllScenes();
}

void Director::frame(float dt) {
    if (frameObserver_) {
        frameObserver_->onFrame(dt);
    }
    if (!std::isfinite(dt) || dt < 0) {
        logf("director: frame time %g taken as 0", double(dt));
        dt = 0;
    }
    if (animating_) {
        // The order matters: a scene pushed by a queued completion is entered in this same frame
        // and gets its first update in it, while one pushed from a scheduler callback or an action
        // waits for the next frame.
        MainThreadQueue::shared().drain();
        applySceneChange();
        scheduler_.update(dt);
        actionManager_.update(dt);
        totalTime_ += dt;
        ++frameCount_;
        drawListStale_ = true;
    }
    ReleasePool::shared().drain();
}

const DrawList& Director::drawList() const {
    if (drawListStale_) {
        // Later calls before the next animated frame return the same list; with no running scene
        // it is empty.
        drawListStale_ = false;
        drawList_.clear();
        if (running_) {
            running_->visit(drawList_, AffineTransform::identity());
        }
    }
    return drawList_;
}

void Director::reset() {
    // Bypasses end(), so the frame observer hears no onEnd; it also stays set after the reset.
    takeOffAllScenes();
    ReleasePool::shared().drain();
    scheduler_.unscheduleAll();
    actionManager_.removeAllActions();
    view_.reset();
    animationInterval_ = DEFAULT_ANIMATION_INTERVAL;
    ended_ = false;
    animating_ = true;
    totalTime_ = 0;
    frameCount_ = 0;
    drawList_.clear();
    drawListStale_ = false;
}

}  // namespace eng
