// Timers and per-frame updates, walked by index so that callbacks may change the lists.
#include "engine/schedule/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

namespace {

// Frame times are sums of floats such as 1/60: a due moment reached up to this much too early
// counts as reached, so that 24 frames of 1/60 s are 0.4 s.
constexpr double TIME_TOLERANCE = 1e-6;

double sanitizedTime(float seconds, const char* what) {
    if (!std::isfinite(seconds) || seconds < 0) {
        logf("scheduler: %s %g is not a time, taking 0", what, double(seconds));
        return 0;
    }
    return seconds;
}

}  // namespace

void Scheduler::schedule(SchedulerCallback callback, const void* target, float interval,
                         unsigned repeat, float delay, std::string key) {
    if (!callback) {
        logf("scheduler: empty callback for key \"%s\" ignored", key.c_str());
        return;
    }
    unschedule(key, target);
    auto timer = std::make_unique<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = std::move(key);
    timer->interval = sanitizedTime(interval, "interval");
    timer->delay = sanitizedTime(delay, "delay");
    timer->repeatsLeft = repeat;
    timer->waitingForDelay = timer->delay > 0;
    timers_.push_back(std::move(timer));
}

void Scheduler::scheduleOnce(SchedulerCallback callback, const void* target, float delay,
                             std::string key) {
    schedule(std::move(callback), target, 0, 0, delay, std::move(key));
}

Scheduler::Timer* Scheduler::findTimer(std::string_view key, const void* target) const {
    for (const auto& timer : timers_) {
        if (!timer->cancelled && timer->target == target && timer->key == key) {
            return timer.get();
        }
    }
    return nullptr;
}

void Scheduler::unschedule(std::string_view key, const void* target) {
    if (Timer* timer = findTimer(key, target)) {
        timer->cancelled = true;
        compact();
    }
}

bool Scheduler::isScheduled(std::string_view key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

Scheduler::Update* Scheduler::findUpdate(const void* target) const {
    for (const auto& update : updates_) {
        if (!update->cancelled && update->target == target) {
            return update.get();
        }
    }
    return nullptr;
}

void Scheduler::scheduleUpdate(SchedulerCallback callback, const void* target) {
    if (!callback) {
        logLine("scheduler: empty update callback ignored");
        return;
    }
    unscheduleUpdate(target);
    auto update = std::make_unique<Update>();
    update->callback = std::move(callback);
    update->target = target;
    updates_.push_back(std::move(update));
}

void Scheduler::unscheduleUpdate(const void* target) {
    if (Update* update = findUpdate(target)) {
        update->cancelled = true;
        compact();
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return findUpdate(target);
}

void Scheduler::pauseTarget(const void* target) {
    pausedTargets_.insert(target);
}

void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return pausedTargets_.contains(target);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& timer : timers_) {
        if (timer->target == target) {
            timer->cancelled = true;
        }
    }
    for (auto& update : updates_) {
        if (update->target == target) {
            update->cancelled = true;
        }
    }
    pausedTargets_.erase(target);
    compact();
}

void Scheduler::unscheduleAll() {
    for (auto& timer : timers_) {
        timer->cancelled = true;
    }
    for (auto& update : updates_) {
        update->cancelled = true;
    }
    pausedTargets_.clear();
    compact();
}

void Scheduler::compact() {
    if (updating_) {
        return;
    }
    std::erase_if(timers_, [](const auto& timer) { return timer->cancelled; });
    std::erase_if(updates_, [](const auto& update) { return update->cancelled; });
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Entries added by the callbacks below sit past these counts and wait for the next frame.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        Update& update = *updates_[i];
        // Cancelling or replacing itself only marks the entry, which lives until compact()
        // after the walk, so the callback is called in place.
        if (!update.cancelled && !isTargetPaused(update.target)) {
            update.callback(dt);
        }
    }
    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Timer& timer = *timers_[i];
        if (timer.cancelled || isTargetPaused(timer.target)) {
            continue;
        }
        timer.elapsed += dt;
        // A long frame may cover several due moments of a repeating timer; each is a call.
        while (!timer.cancelled) {
            const double due = timer.waitingForDelay ? timer.delay : timer.interval;
            if (timer.elapsed + TIME_TOLERANCE < due) {
                break;
            }
            const double sinceLast = timer.elapsed;
            timer.elapsed = std::max(0.0, timer.elapsed - due);
            timer.waitingForDelay = false;
            const bool last = timer.repeatsLeft == 0;
            if (last) {
                timer.cancelled = true;
            } else if (timer.repeatsLeft != SCHEDULE_REPEAT_FOREVER) {
                --timer.repeatsLeft;
            }
            if (last) {
                // Taken out so that what it holds goes as soon as it has run.
                SchedulerCallback callback = std::move(timer.callback);
                callback(float(sinceLast));
            } else {
                timer.callback(float(sinceLast));
            }
            // An every-frame timer runs once a frame, however long the frame.
            if (last || due <= 0 || isTargetPaused(timer.target)) {
                break;
            }
        }
    }
    updating_ = false;
    compact();
}

}  // namespace eng
