/*
 * Pins down the exact URL and log line of each NetLogTool report without a network. The host table
 * supplies the device id and version, a settable clock supplies the time, and the transport
 * answers at once. A test changes version or now, calls a report and reads the URL from the HTTP
 * client, whose list is emptied by reading. The base, the clock, the transport and the host
 * routine are global state, so the fixture sets them before each test and resets them afterwards.
 */
#include "platform/net_log_tool.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/host/desktop_host_table.h"
#include "engine/net/http_client.h"
#include "engine/scene/director.h"
#include "platform/bp_operation.h"

namespace {

using eng::HostValue;

constexpr const char* BASE = "http://stats.test";

// Answers every request at once with an empty 200.
class AnsweringTransport final : public eng::HttpTransport {
  public:
    // Completing within the call leaves no request open when a test ends.
    void perform(std::string, int, Completion finished) override { finished({false, 200, "", ""}); }
};

class NetLogToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.add(BPOperation::className_appActivity, "getDeviceID", "()Ljava/lang/String;",
                 [this](auto) {
                     // Counts how often the host is asked, so that a test can tell a remembered id
                     // from a repeated question.
                     ++deviceIdQuestions;
                     return HostValue{std::string("dev 1&x=y")};
                 });
        host.add(BPOperation::className_appActivity, "getAppVersionName", "()Ljava/lang/String;",
                 [this](auto) { return HostValue{version}; });
        eng::setHostCallRoutine(&host);
        eng::HttpClient::shared().setTransport(&transport);
        eng::HttpClient::shared().takeSentUrls();
        NetLogTool::setStatsBase(BASE);
        NetLogTool::setWallClock([this] { return now; });
    }
    void TearDown() override {
        eng::MainThreadQueue::shared().drain();
        eng::HttpClient::shared().setTransport(nullptr);
        NetLogTool::setStatsBase(buildStatsBase);
        // The clock lambda holds a pointer to this fixture, so it must not stay installed after
        // the test.
        NetLogTool::setWallClock({});
        eng::setHostCallRoutine(nullptr);
    }

    std::vector<std::string> sent() { return eng::HttpClient::shared().takeSentUrls(); }

    eng::DesktopHostTable host;
    AnsweringTransport transport;
    // The space and the # both need escaping and become %20 and %23 in the URLs.
    std::string version = "2.0 beta#3";
    std::int64_t now = 1700000000;
    int deviceIdQuestions = 0;
    eng::LogCapture log;
    // Read during construction, before SetUp() puts the test base in its place.
    const std::string buildStatsBase = NetLogTool::statsBase();
};

TEST_F(NetLogToolTest, EveryReportIsBuiltExactly) {
    NetLogTool tool({1080.0f, 1920.5f}, "dev 1&x=y");
    // The tool was built at 1700000000, which became its open time. Moving the clock by 123
    // seconds makes the open and update times differ.
    now = 1700000123;
    const std::string id = "virtual_device_id=dev%201%26x%3Dy";
    const std::string ver = "version=2.0%20beta%233";
    // The order of the two play time rows matters: the reset moves the open time for good, so the
    // row that expects the old one has to run first. The sizes show that 1080.0 is written without
    // a fraction while 1920.5 keeps it.
    const struct {
        const char* name;
        std::function<void()> report;
        std::string url;
        const char* logged;
    } cases[] = {
        {"device", [&] { tool.logVirtualDevidceID(); },
         "/Device.php?" + id +
             "&system_type=1&frame_width=1080&frame_height=1920.5&idfa=default_idfa&app_type=48",
         nullptr},
        {"play time, open time kept", [&] { tool.updateLogGameTime(false); },
         "/GameTimeLog.php?" + id + "&app_type=48&open_time=1700000000&update_time=1700000123&" +
             ver,
         nullptr},
        {"play time, open time reset", [&] { tool.updateLogGameTime(true); },
         "/GameTimeLog.php?" + id + "&app_type=48&open_time=1700000123&update_time=1700000123&" +
             ver,
         nullptr},
        {"interstitial shown", [&] { tool.interstitialShowed("Top & Co"); },
         "/app/AdShow.php?app_type=48&" + id + "&" + ver + "&ad_type=1&ad_name=Top%20%26%20Co",
         "NetLogTool::interstitialShowed()..."},
        {"rewarded shown", [&] { tool.rewardedShowed("r=1?#"); },
         "/app/AdShow.php?app_type=48&" + id + "&" + ver + "&ad_type=2&ad_name=r%3D1%3F%23",
         "NetLogTool::rewardedShowed()..."},
        {"interstitial clicked", [&] { tool.interstitialClicked(); },
         "/app/AdClick.php?app_type=48&" + id + "&" + ver + "&ad_type=1",
         "NetLogTool::interstitialClicked()..."},
        {"rewarded clicked", [&] { tool.rewardedClicked(); },
         "/app/AdClick.php?app_type=48&" + id + "&" + ver + "&ad_type=2",
         "NetLogTool::rewardedClicked()..."},
    };
    for (const auto& c : cases) {
        log.clear();
        c.report();
        // Comparing with a list of one also catches a report that sends twice.
        EXPECT_EQ(sent(), std::vector<std::string>{BASE + c.url}) << c.name;
        if (c.logged) {
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.logged}) << c.name;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.name;
        }
    }
}

TEST_F(NetLogToolTest, EachReportAsksTheHostForTheVersionAgain) {
    NetLogTool tool({720, 1280}, "d");
    tool.interstitialClicked();
    version = "2.1";
    tool.updateLogGameTime(false);
    std::vector<std::string> urls = sent();
    ASSERT_EQ(urls.size(), 2u);
    // The click report has its ad_type after the version, while the play time report ends with the
    // version, hence the different endings.
    EXPECT_TRUE(urls[0].ends_with("&version=2.0%20beta%233&ad_type=1")) << urls[0];
    EXPECT_TRUE(urls[1].ends_with("&version=2.1")) << urls[1];
}

TEST_F(NetLogToolTest, WithoutAServerReportsAreLoggedButNotSent) {
    NetLogTool::setStatsBase("");
    NetLogTool tool({1080, 1920}, "d");
    tool.logVirtualDevidceID();
    tool.rewardedShowed("x");
    EXPECT_TRUE(sent().empty());
    // The device report has no log line of its own, so only its unsent path appears. The rewarded
    // report first writes its usual line and then the unsent path.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "NetLogTool: no statistics server set, not sent: /Device.php?virtual_device_id=d"
                  "&system_type=1&frame_width=1080&frame_height=1920&idfa=default_idfa&app_type=48",
                  "NetLogTool::rewardedShowed()...",
                  "NetLogTool: no statistics server set, not sent: /app/AdShow.php?app_type=48"
                  "&virtual_device_id=d&version=2.0%20beta%233&ad_type=2&ad_name=x"}));
}

// Uses no fixture, since SetUp() would replace the base. It relies on the tests before it having
// restored the build value.
TEST(StatsBase, StartsAsTheBuildSetting) {
    EXPECT_EQ(NetLogTool::statsBase(), TAVOLIN_CONFIGURED_STATS_BASE);
}

TEST_F(NetLogToolTest, TrailingSlashOfTheBaseIsDropped) {
    // Both slashes go, not just one. The report paths begin with a slash, so a base that kept one
    // would double it.
    NetLogTool::setStatsBase("http://stats.test//");
    EXPECT_EQ(NetLogTool::statsBase(), BASE);
}

TEST_F(NetLogToolTest, SharedToolTakesTheFrameSizeAndAsksForTheDeviceOnce) {
    // The frame size must be set before the shared tool is first requested, as the URL below has
    // to carry it.
    eng::Director::shared().view().setFrameSize({1242.5f, 2208});
    NetLogTool* tool = NetLogTool::getInstance();
    ASSERT_EQ(NetLogTool::getInstance(), tool);
    tool->logVirtualDevidceID();
    tool->interstitialClicked();
    // Two reports lead to a single question. The count holds only if nothing earlier in the
    // process made the shared tool ask, so the other tests here that send reports build their own
    // tool.
    EXPECT_EQ(deviceIdQuestions, 1);
    std::vector<std::string> urls = sent();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_NE(urls[0].find("&frame_width=1242.5&frame_height=2208&"), std::string::npos) << urls[0];
}

}  // namespace
