/*
 * Checks named custom events on the shared EventDispatcher: delivery order, the user data pointer,
 * and listeners that come or go while an event is being delivered. Listeners are added through the
 * fixture, which notes their ids for removal and collects what they report in calls.
 */
#include "engine/input/event_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// The dispatcher is process-wide; each test removes what it added.
class CustomEvents : public ::testing::Test {
  protected:
    void TearDown() override {
        // Includes ids that a test has already removed, so removeListener has to put up with an id
        // that is gone.
        for (int id : ids) {
            EventDispatcher::shared().removeListener(id);
        }
    }
    int listen(const std::string& name, CustomEventCallback callback) {
        ids.push_back(EventDispatcher::shared().addCustomListener(name, std::move(callback)));
        return ids.back();
    }

    std::vector<int> ids;
    std::vector<std::string> calls;
};

TEST_F(CustomEvents, ReachEveryListenerOfTheNameInOrderWithTheUserData) {
    listen("rewardedClosed",
           [this](void* data) { calls.push_back("a" + std::to_string(*static_cast<int*>(data))); });
    listen("other", [this](void*) { calls.push_back("other"); });
    listen("rewardedClosed",
           [this](void* data) { calls.push_back("b" + std::to_string(*static_cast<int*>(data))); });

    int rewarded = 1;
    EventDispatcher::shared().dispatchCustomEvent("rewardedClosed", &rewarded);
    // Synchronous: everything has run when the dispatch returns.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));

    EventDispatcher::shared().dispatchCustomEvent("nobody", nullptr);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(CustomEvents, ListenerRemovingItselfAndALaterOneDuringDispatch) {
    // The first listener captures both ids by reference, since neither is known when its lambda is
    // made; both are set by the time the event is sent.
    int second = 0;
    int first = listen("e", [&](void*) {
        calls.push_back("first");
        EventDispatcher::shared().removeListener(first);
        EventDispatcher::shared().removeListener(second);
    });
    second = listen("e", [this](void*) { calls.push_back("second"); });
    listen("e", [this](void*) { calls.push_back("third"); });

    EventDispatcher::shared().dispatchCustomEvent("e", nullptr);
    EventDispatcher::shared().dispatchCustomEvent("e", nullptr);
    // In the first round "first" runs, removes itself and "second", and "third" still gets its
    // turn; the next round finds only "third".
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
    EXPECT_EQ(EventDispatcher::shared().listenerCount("e"), 1);
}

TEST_F(CustomEvents, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    listen("e", [this](void*) {
        calls.push_back("outer");
        // True only in the first round, when the outer listener is alone; without it every
        // dispatch would add another inner one.
        if (ids.size() == 1) {
            listen("e", [this](void*) { calls.push_back("inner"); });
        }
    });
    EventDispatcher::shared().dispatchCustomEvent("e", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    EventDispatcher::shared().dispatchCustomEvent("e", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "inner"}));
}

}  // namespace
}  // namespace eng
