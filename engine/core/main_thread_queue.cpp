/*
 * Queues tasks under a lock and runs them in posting order on the draining thread.
 */
#include "engine/core/main_thread_queue.h"

namespace eng {

MainThreadQueue& MainThreadQueue::shared() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the batch out lets tasks run unlocked, so a task may itself post.
        batch.swap(tasks_);
    }
    for (auto& task : batch) {
        task();
    }
}

}  // namespace eng
