/*
 * Sends reports from NetLogTool through the curl transport to a local HTTP server and checks what
 * the server read. The request lines are split and decoded by helpers in this code, apart from the
 * code that builds the URLs, so an escaping mistake shows up as a wrong or extra parameter.
 * Requests can arrive in a different order from the one they were sent in, so the tests sort
 * before comparing. Failures are logged only once the main thread queue is drained, which a test
 * has to do itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/backend/curl/curl_transport.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/host/desktop_host_table.h"
#include "engine/net/http_client.h"
#include "platform/bp_operation.h"
#include "platform/net_log_tool.h"
#include "tests/engine/net/local_http_server.h"

namespace {

using namespace std::chrono_literals;
using eng::HostValue;
using Parameters = std::vector<std::pair<std::string, std::string>>;

// Parameters are stored decoded and in the order of the query, with repeated names kept.
struct Request {
    std::string path;
    Parameters parameters;
};

std::string percentDecode(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters; a percent sign too near the end is copied as it is.
        // For "%26", stoi reads 26 in base 16, giving 38, the ampersand. Digits that are not
        // hexadecimal make stoi throw, and a plus sign stays a plus.
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// "GET /path?a=1&b=2 HTTP/1.1" as the server saw it, split the way a server splits a query.
Request parseRequestLine(const std::string& line) {
    // The target lies between the first and the last space, so a space left unescaped in it would
    // stay visible in the result instead of cutting it short.
    std::size_t start = line.find(' ') + 1;
    std::string target = line.substr(start, line.rfind(' ') - start);
    std::size_t question = target.find('?');
    Request request{target.substr(0, question), {}};
    std::string query = question == std::string::npos ? "" : target.substr(question + 1);
    std::size_t from = 0;
    // For "a=1&b=2" the pairs end at 3 and 7, and from becomes 4 and then 8, which stops the loop.
    // Allowing from to equal the size turns a trailing ampersand into one more, empty parameter.
    while (from <= query.size() && !query.empty()) {
        std::size_t end = std::min(query.find('&', from), query.size());
        std::string pair = query.substr(from, end - from);
        std::size_t equals = pair.find('=');
        // Splitting comes before decoding, and at the first equals sign, so an escaped %26 or %3D
        // inside a value is not taken for a separator.
        request.parameters.emplace_back(
            percentDecode(pair.substr(0, equals)),
            equals == std::string::npos ? "" : percentDecode(pair.substr(equals + 1)));
        from = end + 1;
    }
    return request;
}

std::vector<std::string> names(const Parameters& parameters) {
    std::vector<std::string> result;
    for (const auto& [name, value] : parameters) {
        result.push_back(name);
    }
    return result;
}

// Returns the first match. The marker text keeps an absent parameter apart from one that is
// present but empty.
std::string value(const Parameters& parameters, const std::string& name) {
    for (const auto& [key, text] : parameters) {
        if (key == name) {
            return text;
        }
    }
    return "(missing)";
}

class NetLogToolHttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.add(BPOperation::className_appActivity, "getAppVersionName", "()Ljava/lang/String;",
                 [](auto) { return HostValue{std::string("1.0")}; });
        eng::setHostCallRoutine(&host);
        eng::HttpClient::shared().setTransport(transport.get());
        eng::HttpClient::shared().takeSentUrls();
        NetLogTool::setStatsBase(server.base());
        // A fixed clock lets the tests name the exact times a report must carry.
        NetLogTool::setWallClock([] { return std::int64_t{1700000000}; });
    }
    void TearDown() override {
        // The client lets go of the transport before it is destroyed. The drain follows, so
        // completions queued until then still run while the log and the host exist.
        eng::HttpClient::shared().setTransport(nullptr);
        transport.reset();
        eng::MainThreadQueue::shared().drain();
        server.stop();
        NetLogTool::setStatsBase(buildStatsBase);
        NetLogTool::setWallClock({});
        eng::setHostCallRoutine(nullptr);
    }

    // The requests the server has read, once `count` have arrived (or after five seconds).
    std::vector<Request> arrived(std::size_t count) {
        // A timeout is recorded as a failure but does not stop the test, so the result may be
        // shorter than count and callers check its size before indexing.
        EXPECT_TRUE(server.waitForRequests(count, 5s)) << "fewer than " << count << " arrived";
        std::vector<Request> requests;
        for (const std::string& line : server.requestLines()) {
            requests.push_back(parseRequestLine(line));
        }
        return requests;
    }

    eng::DesktopHostTable host;
    test::LocalHttpServer server;
    // Held by pointer so that TearDown() can destroy it ahead of the other members.
    std::unique_ptr<eng::CurlTransport> transport = std::make_unique<eng::CurlTransport>();
    eng::LogCapture log;
    const std::string buildStatsBase = NetLogTool::statsBase();
};

TEST_F(NetLogToolHttpTest, LaunchSendsTheDeviceReportThenThePlayTimeReport) {
    NetLogTool tool({1080, 1920.5f}, "dev-1");
    tool.logVirtualDevidceID();
    tool.updateLogGameTime(true);

    // The sending order is checked on the client's list, because arrival at the server does not
    // prove it.
    std::vector<std::string> sent = eng::HttpClient::shared().takeSentUrls();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].find("/Device.php?"), std::string::npos) << sent[0];
    EXPECT_NE(sent[1].find("/GameTimeLog.php?"), std::string::npos) << sent[1];

    std::vector<Request> requests = arrived(2);
    // A late third request would show up in this pause.
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(server.requestLines().size(), 2u);
    // Sorting by path puts /Device.php before /GameTimeLog.php, whichever arrived first.
    std::sort(requests.begin(), requests.end(),
              [](const Request& a, const Request& b) { return a.path < b.path; });

    const Request& device = requests[0];
    EXPECT_EQ(device.path, "/Device.php");
    EXPECT_EQ(names(device.parameters),
              (std::vector<std::string>{"virtual_device_id", "system_type", "frame_width",
                                        "frame_height", "idfa", "app_type"}));
    EXPECT_EQ(value(device.parameters, "frame_height"), "1920.5");

    const Request& time = requests[1];
    EXPECT_EQ(time.path, "/GameTimeLog.php");
    EXPECT_EQ(names(time.parameters),
              (std::vector<std::string>{"virtual_device_id", "app_type", "open_time", "update_time",
                                        "version"}));
    EXPECT_EQ(value(time.parameters, "open_time"), "1700000000");
    // Passing true restarts the open time at the current clock, so both times are equal.
    EXPECT_EQ(value(time.parameters, "open_time"), value(time.parameters, "update_time"));
}

TEST_F(NetLogToolHttpTest, AdNameWithReservedCharactersArrivesAsOneParameter) {
    const std::vector<std::string> adNames = {"a&b",       "x=y",      "why?",       "#top",
                                              "two words", "&=?# all", "广告 & 视频"};
    NetLogTool tool({1080, 1920}, "dev-1");
    for (const std::string& name : adNames) {
        tool.interstitialShowed(name.c_str());
    }

    std::vector<std::string> received;
    for (const Request& request : arrived(adNames.size())) {
        EXPECT_EQ(request.path, "/app/AdShow.php");
        // A name such as "a&b" sent unescaped would add a sixth parameter, which the exact list of
        // names catches.
        EXPECT_EQ(names(request.parameters),
                  (std::vector<std::string>{"app_type", "virtual_device_id", "version", "ad_type",
                                            "ad_name"}));
        received.push_back(value(request.parameters, "ad_name"));
    }
    // Both lists are sorted, so only the set of names counts and not their order of arrival.
    std::vector<std::string> expected = adNames;
    std::sort(expected.begin(), expected.end());
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, expected);
}

TEST_F(NetLogToolHttpTest, WithTheServerDownReportsNeitherBlockNorDisturbTheGame) {
    NetLogTool::setStatsBase("http://127.0.0.1:" + std::to_string(test::closedPort()));
    NetLogTool tool({1080, 1920}, "dev-1");
    auto start = std::chrono::steady_clock::now();
    tool.logVirtualDevidceID();
    tool.updateLogGameTime(true);
    tool.interstitialShowed("a");
    tool.rewardedClicked();
    auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_LT(spent, 1s) << "the reports waited for the network";

    // The failures come back as log lines on the main thread, nothing more.
    auto failures = [&] {
        return std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
            return line.find("failed") != std::string::npos;
        });
    };
    // The failure lines appear only through the drain on this thread. The loop waits at most 300
    // times 10 ms, about three seconds, for one failure from each of the four reports.
    for (int frame = 0; frame < 300 && failures() < 4; ++frame) {
        eng::MainThreadQueue::shared().drain();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(failures(), 4);

    // Once the server is back, the next report reaches it.
    NetLogTool::setStatsBase(server.base());
    // The same tool is used again, which shows that the base is read for each report and not fixed
    // at construction.
    tool.interstitialClicked();
    std::vector<Request> requests = arrived(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/app/AdClick.php");
}

}  // namespace
