/*
 * Hands the engine a table of callbacks: the shown and clicked events go to the reporting
 * singleton, while the end of a rewarded video goes straight to the bridge's rewardedClosed.
 */
#include "platform/advertising_reports.h"

#include <string>

#include "engine/host/advertising_events.h"
#include "platform/host_bridge.h"
#include "platform/net_log_tool.h"

void installAdvertisingReports() {
    eng::setAdvertisingEvents({
        .interstitialShown =
            [](const std::string& name) {
                // The singleton is looked up when the event arrives, so installing the table does
                // not create it.
                NetLogTool::getInstance()->interstitialShowed(name.c_str());
            },
        .interstitialClicked = [] { NetLogTool::getInstance()->interstitialClicked(); },
        .rewardedShown =
            [](const std::string& name) {
                NetLogTool::getInstance()->rewardedShowed(name.c_str());
            },
        .rewardedClicked = [] { NetLogTool::getInstance()->rewardedClicked(); },
        .rewardedClosed = rewardedClosed,
    });
}
