// The frame loop and the scene stack. Every driver (the desktop loop, the browser's animation
// callback, the headless runner, tests) calls frame(dt) with the time it wants to pass.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/scene/draw_list.h"
#include "engine/scene/scene.h"
#include "engine/scene/view.h"
#include "engine/schedule/scheduler.h"

namespace eng {

// Told of the frames a driver runs and of the end (a session recorder).
class FrameObserver {
  public:
    virtual ~FrameObserver() = default;
    // Before the frame runs, with the time the driver gave it.
    virtual void onFrame(float dt) = 0;
    // When end() is called, while the scenes are still on the stack.
    virtual void onEnd() = 0;
};

class Director {
  public:
    static constexpr float DEFAULT_ANIMATION_INTERVAL = 1.0f / 60;

    static Director& shared();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    View& view() { return view_; }
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actionManager_; }
    // The running scene as the last frame left it, built on first use after each frame: a
    // driver that shows nothing (the headless runner) pays for no drawing.
    const DrawList& drawList() const;

    // The frame time drivers aim for. A value that is not positive is logged and ignored.
    void setAnimationInterval(float seconds);
    float animationInterval() const { return animationInterval_; }

    // Scene changes take effect at the start of the next frame: the scene that leaves gets
    // onExit, the one that arrives onEnter. The stack retains its scenes.
    // Only for the first scene; with a scene already on the stack it is logged and ignored.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    // Drops the top scene (stopping its actions and callbacks); popping the last one ends.
    void popScene();
    // The scene on screen: the last one entered. Null before the first frame and after end().
    Scene* runningScene() const { return running_; }
    std::size_t sceneStackSize() const { return stack_.size(); }

    // Takes every scene off at once (onExit, cleanup) and marks the end: drivers leave their
    // loop when they see it.
    void end();
    bool hasEnded() const { return ended_; }

    // A stopped loop runs no callbacks or actions and rebuilds no draw list; restarting resumes
    // them where they were, without catching up the stopped time.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One frame: when animating, the main-thread queue, a pending scene change, the scheduler
    // and the actions, and the draw list goes stale; always the release pool at the end.
    void frame(float dt);
    // The sum of the animated frames' dt, and their count.
    double totalTime() const { return totalTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    // Null removes it. Not owned.
    void setFrameObserver(FrameObserver* observer) { frameObserver_ = observer; }

    // Back to a fresh start for tests: scenes ended and dropped, callbacks and actions cleared,
    // the view and the settings at their defaults, the release pool drained.
    void reset();

  private:
    Director() = default;

    void applySceneChange();
    void takeOffAllScenes();

    View view_;
    Scheduler scheduler_;
    ActionManager actionManager_;
    mutable DrawList drawList_;
    mutable bool drawListStale_ = false;
    float animationInterval_ = DEFAULT_ANIMATION_INTERVAL;
    std::vector<Scene*> stack_;
    Scene* running_ = nullptr;
    bool ended_ = false;
    bool animating_ = true;
    FrameObserver* frameObserver_ = nullptr;
    double totalTime_ = 0;
    std::uint64_t frameCount_ = 0;
};

}  // namespace eng
