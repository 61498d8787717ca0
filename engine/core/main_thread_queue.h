// Work handed to the main thread by other threads (HTTP completions). The director drains it at
// the start of every frame, so the work runs inside a frame, on the main thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
  public:
    static MainThreadQueue& shared();

    // Safe from any thread.
    void post(std::function<void()> task);
    // Main thread only: runs what was posted before the call; tasks posted meanwhile wait for
    // the next drain.
    void drain();

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace eng
