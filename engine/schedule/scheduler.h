// Timed callbacks and per-frame updates, grouped by an opaque target (a node) and named by a
// text key within their target. The director advances it once per frame with the frame's time.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/pointer_set.h"

namespace eng {

// The callback gets the time since its previous call (or since it was scheduled).
using SchedulerCallback = std::function<void(float dt)>;

inline constexpr unsigned SCHEDULE_REPEAT_FOREVER = UINT_MAX;

// Every callback may schedule or cancel any key (its own included) and may destroy its own
// target: the scheduler walks a frame's entries by index, skips those cancelled meanwhile, and
// an entry added during a frame first runs on the next frame.
class Scheduler {
  public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs `callback` first once `delay` has passed (or `interval`, when `delay` is 0), then
    // every `interval` (0: every frame), `repeat` more times after the first
    // (SCHEDULE_REPEAT_FOREVER: until cancelled). A pending entry under the same target and key
    // is cancelled first. Time left over past a due moment counts towards the next one, so a
    // repeating callback does not drift.
    void schedule(SchedulerCallback callback, const void* target, float interval, unsigned repeat,
                  float delay, std::string key);
    // Runs `callback` once, at the first frame where the time since scheduling reaches `delay`.
    void scheduleOnce(SchedulerCallback callback, const void* target, float delay, std::string key);
    void unschedule(std::string_view key, const void* target);
    bool isScheduled(std::string_view key, const void* target) const;

    // One per target, called every frame with the frame's dt; a second call replaces the first.
    void scheduleUpdate(SchedulerCallback callback, const void* target);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // A paused target's entries keep their progress and do not advance. The paused state is kept
    // even while the target has no entries, until unscheduleAllForTarget forgets the target.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Cancels the target's callbacks and update and forgets its paused state.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void update(float dt);

  private:
    struct Timer {
        SchedulerCallback callback;
        const void* target = nullptr;
        std::string key;
        double interval = 0;
        double delay = 0;
        unsigned repeatsLeft = 0;
        double elapsed = 0;
        bool waitingForDelay = false;
        bool cancelled = false;
    };
    struct Update {
        SchedulerCallback callback;
        const void* target = nullptr;
        bool cancelled = false;
    };

    Timer* findTimer(std::string_view key, const void* target) const;
    Update* findUpdate(const void* target) const;
    // Erases cancelled entries, unless a frame is walking the lists.
    void compact();

    // unique_ptr keeps an entry in place while a callback appends to the list.
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Update>> updates_;
    PointerSet<const void> pausedTargets_;
    bool updating_ = false;
};

}  // namespace eng
