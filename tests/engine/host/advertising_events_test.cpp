/*
 * Checks that the host's advertising calls come out at the handlers set for them, in order and
 * with their values. The handlers write into the fixture's list of strings, which each test
 * compares whole, so a missing, extra or swapped call fails it.
 */
#include "engine/host/advertising_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AdvertisingEventsTest : public ::testing::Test {
  protected:
    // The handlers capture the fixture by reference, so an empty set replaces them before `seen`
    // is destroyed.
    void TearDown() override { eng::setAdvertisingEvents({}); }

    void sendEveryEvent() {
        eng::hostInterstitialShown("banner & co");
        eng::hostInterstitialClicked();
        eng::hostRewardedShown("video");
        eng::hostRewardedClicked();
        eng::hostRewardedClosed(true);
        eng::hostRewardedClosed(false);
    }

    std::vector<std::string> seen;
};

TEST_F(AdvertisingEventsTest, EachEventReachesItsOwnHandlerWithItsValue) {
    eng::setAdvertisingEvents({
        .interstitialShown = [&](const std::string& name) { seen.push_back("shown " + name); },
        .interstitialClicked = [&] { seen.push_back("clicked"); },
        .rewardedShown = [&](const std::string& name) { seen.push_back("rewarded " + name); },
        .rewardedClicked = [&] { seen.push_back("rewarded clicked"); },
        .rewardedClosed = [&](bool earned) { seen.push_back(earned ? "earned" : "not earned"); },
    });
    sendEveryEvent();
    EXPECT_EQ(seen, (std::vector<std::string>{"shown banner & co", "clicked", "rewarded video",
                                              "rewarded clicked", "earned", "not earned"}));
}

TEST_F(AdvertisingEventsTest, EventsWithoutAHandlerAreDroppedAndNewHandlersReplaceOld) {
    sendEveryEvent();
    eng::setAdvertisingEvents({.rewardedClosed = [&](bool) { seen.push_back("old"); }});
    // This set names only the click. Were it merged with the one before, the two closings would
    // add "old" twice after "new".
    eng::setAdvertisingEvents({.interstitialClicked = [&] { seen.push_back("new"); }});
    sendEveryEvent();
    EXPECT_EQ(seen, std::vector<std::string>{"new"});
}

}  // namespace
