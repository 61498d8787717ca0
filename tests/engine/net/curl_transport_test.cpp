/*
 * Drives the libcurl transport over real sockets: each test sends GETs through the shared
 * HttpClient to a loopback server, then checks the responses, the log lines and the request lines
 * the server read. An answer goes from the server to the transport's worker, then into
 * MainThreadQueue, and reaches a test's callback only when the test thread drains that queue. The
 * client and the queue outlive each test, so the fixture detaches the transport, drains the queue
 * and restores the timeout before its own members are destroyed.
 */
#include "engine/backend/curl/curl_transport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/net/http_client.h"
#include "local_http_server.h"

namespace {

using namespace std::chrono_literals;
using eng::HttpClient;
using eng::HttpResponse;
using Clock = std::chrono::steady_clock;
using Reply = test::LocalHttpServer::Reply;

// The callbacks append to the vectors without a lock. That works because they run inside drain(),
// on the thread that also reads the vectors.
class CurlTransportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Port 0 means the server could not listen, and no URL built on it would be usable.
        ASSERT_NE(server.port(), 0);
        transport = std::make_unique<eng::CurlTransport>();
        client.setTransport(transport.get());
        // Shorter than the 10 s default limit of pumpUntilResponses, so a stuck transfer shows up
        // as a response with an error instead of as no response at all.
        client.setTimeoutMs(5000);
        // The list of sent URLs belongs to the shared client, so entries left by an earlier test
        // are thrown away here.
        client.takeSentUrls();
    }
    // The transport goes before the end of the test, and its last answers are drained while
    // the responses they write to still exist.
    void TearDown() override {
        // Detached before it is destroyed, so the shared client does not keep a pointer to a dead
        // transport.
        client.setTransport(nullptr);
        transport.reset();
        server.stop();
        eng::MainThreadQueue::shared().drain();
        client.setTimeoutMs(HttpClient::DEFAULT_TIMEOUT_MS);
        client.takeSentUrls();
    }

    // Both vectors grow together, so one index names a response and the thread that delivered it.
    // They follow the order of delivery, which can differ from the order of the requests.
    void get(const std::string& url) {
        client.get(url, [this](const HttpResponse& response) {
            responses.push_back(response);
            callbackThreads.push_back(std::this_thread::get_id());
        });
    }

    // Drains the main-thread queue as frames would, until `count` responses arrived.
    bool pumpUntilResponses(std::size_t count, std::chrono::milliseconds limit = 10s) {
        auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            eng::MainThreadQueue::shared().drain();
            // One drain can run several callbacks, so the count may be passed and not just met.
            if (responses.size() >= count) {
                return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    HttpClient& client = HttpClient::shared();
    test::LocalHttpServer server;
    // Held by pointer so that a test can destroy the transport partway through, as the shutdown
    // test does.
    std::unique_ptr<eng::CurlTransport> transport;
    std::vector<HttpResponse> responses;
    std::vector<std::thread::id> callbackThreads;
    eng::LogCapture log;
};

TEST_F(CurlTransportTest, AGetDeliversTheStatusAndBodyOnTheMainThread) {
    server.setHandler([](const std::string&) { return Reply::answer(200, "hello there"); });
    get(server.base() + "/GameTimeLog.php?open_time=1&update_time=1");
    ASSERT_TRUE(pumpUntilResponses(1));
    EXPECT_TRUE(responses[0].ok);
    EXPECT_EQ(responses[0].status, 200);
    EXPECT_EQ(responses[0].body, "hello there");
    EXPECT_EQ(responses[0].error, "");
    EXPECT_EQ(callbackThreads[0], std::this_thread::get_id());
    EXPECT_EQ(server.requestLines(),
              std::vector<std::string>{"GET /GameTimeLog.php?open_time=1&update_time=1 HTTP/1.1"});
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(CurlTransportTest, TheCallbackWaitsForADrainAfterTheAnswerArrived) {
    get(server.base() + "/x");
    auto deadline = Clock::now() + 5s;
    // The server counts a reply after it has handed the bytes to its socket, so from then on only
    // the client's side is still at work.
    while (server.repliesSent() == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(server.repliesSent(), 1);
    // Long enough for the worker to have read the answer and finished.
    std::this_thread::sleep_for(200ms);
    // Nothing has drained the queue yet, so a callback seen here would have run on the worker's
    // thread.
    EXPECT_TRUE(responses.empty());
    ASSERT_TRUE(pumpUntilResponses(1));
    EXPECT_EQ(callbackThreads[0], std::this_thread::get_id());
    EXPECT_TRUE(responses[0].ok);
}

TEST_F(CurlTransportTest, GetReturnsBeforeTheServerAnswers) {
    server.setHandler([](const std::string&) { return Reply::afterGate(200, "late"); });
    get(server.base() + "/held");
    // Had get() waited for the transfer, the server would have answered by now (its gate gives
    // way after five seconds).
    EXPECT_EQ(server.repliesSent(), 0);
    // The server has read the request while the gate is still shut: the transfer moves on by
    // itself, without help from the test thread.
    ASSERT_TRUE(server.waitForRequests(1, 5s));
    EXPECT_EQ(server.repliesSent(), 0);
    eng::MainThreadQueue::shared().drain();
    EXPECT_TRUE(responses.empty());
    server.openGate();
    ASSERT_TRUE(pumpUntilResponses(1));
    EXPECT_EQ(responses[0].body, "late");
}

struct StatusCase {
    int status;
    bool ok;
};

TEST_F(CurlTransportTest, TheServersStatusDecidesSuccessAndTheBodyArrivesEitherWay) {
    // 204 is the success without a body; 404 and 500 are failures that still carry one.
    const StatusCase cases[] = {{200, true}, {204, true}, {404, false}, {500, false}};
    server.setHandler([](const std::string& line) {
        // In "GET /s/404 HTTP/1.1" the marker is found at index 4, so the number starts at index 7
        // and stoi stops at the space after it.
        int status = std::stoi(line.substr(line.find("/s/") + 3));
        return Reply::answer(status, status == 204 ? "" : "body " + std::to_string(status));
    });
    for (const StatusCase& c : cases) {
        // Both are compared as a whole below, so nothing from the previous status may remain.
        responses.clear();
        log.clear();
        std::string url = server.base() + "/s/" + std::to_string(c.status);
        get(url);
        ASSERT_TRUE(pumpUntilResponses(1)) << c.status;
        EXPECT_EQ(responses[0].ok, c.ok) << c.status;
        EXPECT_EQ(responses[0].status, c.status);
        EXPECT_EQ(responses[0].body, c.status == 204 ? "" : "body " + std::to_string(c.status));
        if (c.ok) {
            EXPECT_TRUE(log.lines().empty()) << c.status;
        } else {
            EXPECT_EQ(log.lines(),
                      std::vector<std::string>{"HTTP GET " + url + " failed: HTTP status " +
                                               std::to_string(c.status)});
        }
    }
}

TEST_F(CurlTransportTest, ARefusedConnectionCallsBackWithFailure) {
    // closedPort() gives a port whose listener has just been closed, so the connection is refused
    // at once instead of running into the timeout.
    std::string url = "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/Device.php";
    get(url);
    ASSERT_TRUE(pumpUntilResponses(1));
    EXPECT_FALSE(responses[0].ok);
    // No HTTP answer was received, so the status stays 0 and the reason is found in `error` alone.
    EXPECT_EQ(responses[0].status, 0);
    EXPECT_FALSE(responses[0].error.empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "HTTP GET " + url + " failed: " + responses[0].error);
}

TEST_F(CurlTransportTest, ASilentServerTimesOutWithFailure) {
    server.setHandler([](const std::string&) { return Reply::never(); });
    // Replaces the 5000 ms of SetUp and must come before get(), because a request takes the
    // timeout that is set when it is made.
    client.setTimeoutMs(300);
    auto start = Clock::now();
    get(server.base() + "/silent");
    ASSERT_TRUE(pumpUntilResponses(1, 5s));
    auto waited = Clock::now() - start;
    // The lower bound leaves 50 ms of slack under the 300 ms timeout. The upper bound lies below
    // SetUp's 5 s, so it also shows that the shorter setting was used.
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 3s);
    EXPECT_FALSE(responses[0].ok);
    EXPECT_EQ(responses[0].status, 0);
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(responses[0].error.find("imed out"), std::string::npos) << responses[0].error;
    EXPECT_TRUE(log.contains("HTTP GET " + server.base() + "/silent failed: "));
}

TEST_F(CurlTransportTest, PercentEncodedCharactersReachTheServerUnchanged) {
    // Mixes escapes in upper and lower case, reserved characters and an encoded slash. Decoding,
    // encoding again or changing the case of any escape would alter the request line compared
    // below.
    const std::string target =
        "/app/AdShow.php?app_type=48&ad_name=a%26b%3Dc%20d%3F%23%2B&name=%E4%B8%AD%e6%96%87"
        "&plain=-._~&slash=%2F";
    get(server.base() + target);
    ASSERT_TRUE(pumpUntilResponses(1));
    EXPECT_TRUE(responses[0].ok) << responses[0].error;
    EXPECT_EQ(server.requestLines(), std::vector<std::string>{"GET " + target + " HTTP/1.1"});
}

TEST_F(CurlTransportTest, SentUrlsListEveryRequestInTheOrderItWasMade) {
    std::vector<std::string> urls;
    for (const char* path : {"/Device.php?a=1", "/GameTimeLog.php?b=2", "/app/AdClick.php?c=3"}) {
        urls.push_back(server.base() + path);
        get(urls.back());
    }
    // Taken before any drain: a URL is recorded when get() is called, not when its transfer ends.
    EXPECT_EQ(client.takeSentUrls(), urls);
    ASSERT_TRUE(pumpUntilResponses(3));
    EXPECT_TRUE(client.takeSentUrls().empty());
    // The order of arrival at the server is not fixed: the transfers run side by side.
    std::vector<std::string> arrived = server.requestLines();
    // Sorting is by byte value, which puts the capitals D and G before the lowercase "app".
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, (std::vector<std::string>{"GET /Device.php?a=1 HTTP/1.1",
                                                 "GET /GameTimeLog.php?b=2 HTTP/1.1",
                                                 "GET /app/AdClick.php?c=3 HTTP/1.1"}));
}

// `hops` is the number of 302 answers the client has to follow before it reaches the 200.
struct RedirectCase {
    int hops;
    bool ok;
};

// "/r/N" sends the client to "/r/N-1"; "/r/0" answers.
TEST_F(CurlTransportTest, AFewRedirectsAreFollowedAndLongerChainsFail) {
    server.setHandler([](const std::string& line) {
        // "GET /r/3 HTTP/1.1" gives 3 and is answered with "Location: /r/2". The relative target
        // keeps the whole chain on this server.
        int hops = std::stoi(line.substr(line.find("/r/") + 3));
        if (hops == 0) {
            return Reply::answer(200, "arrived");
        }
        return Reply::answer(302, "", {"Location: /r/" + std::to_string(hops - 1)});
    });
    // The middle two cases sit on either side of the limit: exactly MAX_REDIRECTS hops still
    // arrive, one more fails.
    const RedirectCase cases[] = {{1, true},
                                  {int(eng::CurlTransport::MAX_REDIRECTS), true},
                                  {int(eng::CurlTransport::MAX_REDIRECTS) + 1, false},
                                  {20, false}};
    for (const RedirectCase& c : cases) {
        responses.clear();
        get(server.base() + "/r/" + std::to_string(c.hops));
        ASSERT_TRUE(pumpUntilResponses(1)) << c.hops;
        EXPECT_EQ(responses[0].ok, c.ok) << c.hops << ": " << responses[0].error;
        EXPECT_EQ(responses[0].body, c.ok ? "arrived" : "") << c.hops;
    }
}

TEST_F(CurlTransportTest, OnlyHttpAndHttpsAreSpoken) {
    // Whatever is requested over HTTP is redirected to a local file, so the last URL below tests
    // the scheme check on a redirect and not on the first URL.
    server.setHandler([](const std::string&) {
        return Reply::answer(302, "", {"Location: file:///etc/hostname"});
    });
    const std::string urls[] = {
        "file:///etc/hostname",
        "ftp://127.0.0.1:" + std::to_string(server.port()) + "/",
        "dict://127.0.0.1:" + std::to_string(server.port()) + "/d",
        "not a url",
        "http://",
        server.base() + "/to-a-file",
    };
    for (const std::string& url : urls) {
        responses.clear();
        log.clear();
        get(url);
        ASSERT_TRUE(pumpUntilResponses(1)) << url;
        EXPECT_FALSE(responses[0].ok) << url;
        EXPECT_EQ(responses[0].body, "") << url;
        EXPECT_TRUE(log.contains("HTTP GET " + url + " failed: ")) << url;
    }
    // Only the redirecting request reached the server; the others never left the client.
    EXPECT_EQ(server.requestLines(), std::vector<std::string>{"GET /to-a-file HTTP/1.1"});
}

// Seven reports at once to a server that takes 1.5 s over each answer: none waits for another.
TEST_F(CurlTransportTest, ASlowServerDelaysNoLaterRequest) {
    constexpr int reports = 7;
    // The server gives every connection its own thread, so the delays overlap there and any
    // queueing would come from the client.
    server.setHandler([](const std::string&) { return Reply::after(1500ms, 200, "late"); });
    const auto start = Clock::now();
    for (int i = 0; i < reports; ++i) {
        get(server.base() + "/slow/" + std::to_string(i));
    }
    ASSERT_TRUE(pumpUntilResponses(reports, 5s));
    // One after another the seven answers would take 10.5 s, and even two rounds would take 3 s.
    // Staying under 2 s needs all of them open together.
    EXPECT_LT(Clock::now() - start, 2s);
    for (const HttpResponse& response : responses) {
        EXPECT_TRUE(response.ok) << response.error;
        EXPECT_EQ(response.body, "late");
    }
    EXPECT_EQ(server.requestLines().size(), std::size_t(reports));
}

TEST_F(CurlTransportTest, ShuttingDownAnswersEveryOpenRequestAsAbandonedAtOnce) {
    server.setHandler([](const std::string&) { return Reply::never(); });
    for (int i = 0; i < 3; ++i) {
        get(server.base() + "/in-flight/" + std::to_string(i));
    }
    // Without this wait the transport could be destroyed before the requests reached the server,
    // and the test would not cover transfers in flight.
    ASSERT_TRUE(server.waitForRequests(3, 5s));

    auto start = Clock::now();
    client.setTransport(nullptr);
    transport.reset();
    // The server never answers and the timeout is 5 s, so a quick return means that destruction
    // breaks off the transfers and does not wait for them.
    EXPECT_LT(Clock::now() - start, 500ms);

    // The answers given during destruction are still in the queue and are delivered after the
    // transport is gone.
    ASSERT_TRUE(pumpUntilResponses(3, 1s));
    for (const HttpResponse& response : responses) {
        EXPECT_FALSE(response.ok);
        EXPECT_NE(response.error.find("abandoned"), std::string::npos) << response.error;
    }
}

// The resident set of this process, in bytes.
std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0, resident = 0;
    // The first field is the total size and is read only to reach the second, the resident pages.
    // With pages of 4096 bytes, 2500 resident pages give 10,240,000 bytes.
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

struct HugeAnswerCase {
    const char* name;
    Reply reply;
};

// A server that answers the reports with a gigabyte, or without end, must not take the game's
// memory: the answer is cut off at the bound and the transfer ends as a failure.
TEST_F(CurlTransportTest, HugeAndEndlessAnswersAreCutOffAtTheBoundWithinBoundedMemory) {
    constexpr std::uint64_t gigabyte = std::uint64_t{1} << 30;
    // 50 << 20 is 52,428,800 bytes, about a twentieth of the gigabyte, so holding the whole body
    // would far exceed it.
    constexpr std::int64_t allowedGrowth = 50 << 20;
    // An announced length can be judged from the headers, while the other two force the client to
    // count bytes as they arrive.
    const HugeAnswerCase cases[] = {
        {"1 GB announced", Reply::streamed(gigabyte, true)},
        {"1 GB unannounced", Reply::streamed(gigabyte, false)},
        {"endless", Reply::streamed(Reply::ENDLESS, false)},
    };
    for (const HugeAnswerCase& c : cases) {
        // A server for each case keeps the previous flood out of the next measurement. It is gone
        // before `c` changes, so the handler may hold a reference.
        test::LocalHttpServer huge;
        huge.setHandler([&c](const std::string&) { return c.reply; });
        responses.clear();
        log.clear();
        const std::int64_t before = residentBytes();
        std::int64_t peak = before;
        get(huge.base() + "/Device.php");
        const auto deadline = Clock::now() + 10s;
        // Pumped by hand instead of through pumpUntilResponses so that memory is sampled on every
        // round, about every 2 ms.
        while (responses.empty() && Clock::now() < deadline) {
            eng::MainThreadQueue::shared().drain();
            peak = std::max(peak, residentBytes());
            // Had the body no bound, the test stops the flood here rather than fill the machine.
            if (peak - before > allowedGrowth) {
                huge.stop();
            }
            std::this_thread::sleep_for(2ms);
        }
        // Ends the sender threads. If the loop has already stopped the server, this call returns
        // at once.
        huge.stop();
        ASSERT_TRUE(pumpUntilResponses(1, 5s)) << c.name;
        EXPECT_LT(peak - before, allowedGrowth) << c.name;
        EXPECT_FALSE(responses[0].ok) << c.name;
        // The exact text separates reaching the bound from a connection that merely broke, which
        // is what stopping the server above would cause.
        EXPECT_EQ(responses[0].error, eng::HttpTransport::TOO_LONG) << c.name;
        EXPECT_LE(responses[0].body.size(), eng::HttpTransport::MAX_BODY_BYTES) << c.name;
        EXPECT_TRUE(log.contains("HTTP GET " + huge.base() +
                                 "/Device.php failed: " + eng::HttpTransport::TOO_LONG))
            << c.name;
    }
}

// The bound is inclusive: a body of MAX_BODY_BYTES succeeds, and only a longer one is cut off.
TEST_F(CurlTransportTest, AnAnswerOfExactlyTheBoundArrivesWhole) {
    server.setHandler([](const std::string&) {
        return Reply::answer(200, std::string(eng::HttpTransport::MAX_BODY_BYTES, 'x'));
    });
    get(server.base() + "/full");
    ASSERT_TRUE(pumpUntilResponses(1));
    EXPECT_TRUE(responses[0].ok) << responses[0].error;
    EXPECT_EQ(responses[0].body.size(), eng::HttpTransport::MAX_BODY_BYTES);
}

}  // namespace
