// Custom events by name: the host bridge announces what the host reported (a rewarded video
// closed) and whoever cares listens, without either side knowing the other.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

using CustomEventCallback = std::function<void(void* userData)>;

class EventDispatcher {
  public:
    static EventDispatcher& shared();

    // Returns an id for removeListener; ids are never reused.
    int addCustomListener(std::string name, CustomEventCallback callback);
    // Unknown or already removed ids are ignored, so a listener may remove itself twice.
    void removeListener(int id);
    // Calls every listener of `name`, in the order they were added, before returning. The user
    // data lives only as long as the call. A listener added during the dispatch is not called by
    // it; one removed during the dispatch is not called any more.
    void dispatchCustomEvent(const std::string& name, void* userData);
    int listenerCount(const std::string& name) const;

  private:
    struct Entry {
        int id = 0;
        std::string name;
        CustomEventCallback callback;
    };

    const Entry* find(int id) const;

    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace eng
