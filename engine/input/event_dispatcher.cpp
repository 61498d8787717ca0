/*
 * Keeps listeners in one list in the order they were added and calls those whose name matches an
 * event. Dispatching first notes the matching ids, then looks each one up again just before its
 * call, so callbacks may add or remove listeners freely.
 */
#include "engine/input/event_dispatcher.h"

#include <algorithm>

namespace eng {

EventDispatcher& EventDispatcher::shared() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

int EventDispatcher::addCustomListener(std::string name, CustomEventCallback callback) {
    int id = nextId_++;
    entries_.push_back(Entry{id, std::move(name), std::move(callback)});
    return id;
}

void EventDispatcher::removeListener(int id) {
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    // Ids are collected instead of pointers or iterators, because a callback that adds a listener
    // can make the vector reallocate.
    std::vector<int> ids;
    for (const Entry& entry : entries_) {
        if (entry.name == name) {
            ids.push_back(entry.id);
        }
    }
    for (int id : ids) {
        // With ids 1 and 2 noted, listener 1 may remove 2; the lookup then gives null and 2 is
        // skipped.
        const Entry* entry = find(id);
        if (!entry) {
            continue;
        }
        // A copy, because the listener may remove itself and with it the stored function.
        CustomEventCallback callback = entry->callback;
        if (callback) {
            callback(userData);
        }
    }
}

int EventDispatcher::listenerCount(const std::string& name) const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [&name](const Entry& entry) { return entry.name == name; }));
}

const EventDispatcher::Entry* EventDispatcher::find(int id) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [id](const Entry& entry) { return entry.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

}  // namespace eng
