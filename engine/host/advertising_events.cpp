/*
 * Holds one process-wide set of handlers, built empty on first use, and forwards each host event
 * to its handler there.
 */
#include "engine/host/advertising_events.h"

#include <utility>

namespace eng {
namespace {

AdvertisingEvents& installed() {
    static AdvertisingEvents events;
    return events;
}

}  // namespace

void setAdvertisingEvents(AdvertisingEvents events) {
    // The whole set is swapped: a handler left empty in the new one also drops its predecessor.
    installed() = std::move(events);
}

void hostInterstitialShown(const std::string& name) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (installed().interstitialShown) {
        installed().interstitialShown(name);
    }
}

void hostInterstitialClicked() {
    if (installed().interstitialClicked) {
        installed().interstitialClicked();
    }
}

void hostRewardedShown(const std::string& name) {
    if (installed().rewardedShown) {
        installed().rewardedShown(name);
    }
}

void hostRewardedClicked() {
    if (installed().rewardedClicked) {
        installed().rewardedClicked();
    }
}

void hostRewardedClosed(bool rewarded) {
    if (installed().rewardedClosed) {
        installed().rewardedClosed(rewarded);
    }
}

}  // namespace eng
