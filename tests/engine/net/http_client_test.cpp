/*
 * Drives the shared HttpClient through a transport that leaves its completions in the test's
 * hands, so a test picks when, in which order and on which thread an answer comes. A request
 * passes from get() to the transport's perform(); the answer given to `finished` waits in the main
 * thread queue, and a drain then runs the callback, which the fixture's get() makes store the
 * response. Client and queue are shared by the whole process, so the fixture detaches its
 * transport, restores the timeout and empties both after a test.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/backend/headless/canned_http_transport.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"

namespace {

using eng::HttpClient;
using eng::HttpResponse;
using eng::HttpTransport;

// Keeps every request open until the test answers it, from whichever thread it likes.
class ManualTransport final : public HttpTransport {
  public:
    struct Request {
        std::string url;
        int timeoutMs = 0;
        // Tests set this to null once they have answered, which tells TearDown that no answer is
        // owed.
        Completion finished;
    };

    // Returns without answering. Requests are appended, so requests[n] is the n-th one made since
    // the list was last cleared.
    void perform(std::string url, int timeoutMs, Completion finished) override {
        requests.push_back({std::move(url), timeoutMs, std::move(finished)});
    }

    std::vector<Request> requests;
};

// Leaves `ok` alone, since the client works it out from the status and the error.
HttpResponse answer(int status, std::string body = "", std::string error = "") {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.error = std::move(error);
    return response;
}

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        client.setTransport(&transport);
        // Throws away URLs noted before this test, so the list starts empty.
        client.takeSentUrls();
    }
    void TearDown() override {
        // The client holds a pointer to a member of this fixture, so it must be detached before
        // the fixture dies.
        client.setTransport(nullptr);
        client.setTimeoutMs(HttpClient::DEFAULT_TIMEOUT_MS);
        for (auto& request : transport.requests) {
            // An emptied completion was answered by the test itself; answering it again would
            // count as a second answer.
            if (request.finished) {
                request.finished(answer(0, "", "test over"));
            }
        }
        // The callbacks made by get() capture this fixture, so those still queued have to run
        // while its vectors exist.
        eng::MainThreadQueue::shared().drain();
        client.takeSentUrls();
    }

    // Requests `url`; its response lands in `responses`, which outlives every completion.
    void get(const std::string& url) {
        client.get(url, [this](const HttpResponse& response) {
            responses.push_back(response);
            // Kept beside the response at the same index, so a test can check which thread ran the
            // callback.
            callbackThreads.push_back(std::this_thread::get_id());
        });
    }

    HttpClient& client = HttpClient::shared();
    ManualTransport transport;
    std::vector<HttpResponse> responses;
    std::vector<std::thread::id> callbackThreads;
    eng::LogCapture log;
};

TEST_F(HttpClientTest, AnAnswerFromAWorkerReachesTheCallbackOnlyWhenTheMainThreadDrains) {
    get("http://stats.example/Device.php?a=1");
    ASSERT_EQ(transport.requests.size(), 1u);
    EXPECT_EQ(transport.requests[0].url, "http://stats.example/Device.php?a=1");

    std::thread worker([&] { transport.requests[0].finished(answer(200, "fine")); });
    // Joining first means the answer has certainly been given, and no other thread is running when
    // `responses` is read.
    worker.join();
    transport.requests[0].finished = nullptr;
    // A client that ran the callback straight from the worker would have left one response by now.
    EXPECT_TRUE(responses.empty());

    eng::MainThreadQueue::shared().drain();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_TRUE(responses[0].ok);
    EXPECT_EQ(responses[0].status, 200);
    EXPECT_EQ(responses[0].body, "fine");
    EXPECT_EQ(responses[0].error, "");
    EXPECT_EQ(callbackThreads[0], std::this_thread::get_id());
    EXPECT_TRUE(log.lines().empty());
}

// One transport answer and what the client should make of it. `error` is both the expected
// response error and the end of the expected log line.
struct OutcomeCase {
    HttpResponse fromTransport;
    bool ok;
    const char* error;
};

// The client alone decides success: an answer with a 2xx status and no transfer error.
TEST_F(HttpClientTest, OnlyACompleteTransferWithA2xxStatusSucceedsAndEveryFailureIsLogged) {
    // 199 and 299 probe the edges of the 2xx range. The 200 with a timeout shows that a transfer
    // error outweighs a good status, and the bare 0 that a missing error text is filled in from
    // the status.
    const OutcomeCase cases[] = {
        {answer(200, "body"), true, ""},
        {answer(204), true, ""},
        {answer(299), true, ""},
        {answer(199), false, "HTTP status 199"},
        {answer(302), false, "HTTP status 302"},
        {answer(404, "not here"), false, "HTTP status 404"},
        {answer(503), false, "HTTP status 503"},
        {answer(0, "", "Couldn't connect to server"), false, "Couldn't connect to server"},
        {answer(200, "half", "Timeout was reached"), false, "Timeout was reached"},
        {answer(0), false, "HTTP status 0"},
    };
    for (const OutcomeCase& c : cases) {
        // Emptied for each case, so that index 0 and a size of 1 refer to this case alone.
        responses.clear();
        log.clear();
        transport.requests.clear();
        get("http://stats.example/x");
        transport.requests[0].finished(c.fromTransport);
        transport.requests[0].finished = nullptr;
        eng::MainThreadQueue::shared().drain();

        std::string label = std::to_string(c.fromTransport.status) + " " + c.fromTransport.error;
        ASSERT_EQ(responses.size(), 1u) << label;
        EXPECT_EQ(responses[0].ok, c.ok) << label;
        EXPECT_EQ(responses[0].status, c.fromTransport.status) << label;
        // Status and body come through on failure too: the 404 keeps its "not here".
        EXPECT_EQ(responses[0].body, c.fromTransport.body) << label;
        EXPECT_EQ(responses[0].error, c.error) << label;
        // Stays empty for the three successes, so a success that logged something would fail the
        // comparison.
        std::vector<std::string> expectedLog;
        if (!c.ok) {
            expectedLog.push_back(std::string("HTTP GET http://stats.example/x failed: ") +
                                  c.error);
        }
        EXPECT_EQ(log.lines(), expectedLog) << label;
    }
}

TEST_F(HttpClientTest, AnswersInAnyOrderReachTheirOwnCallbacksOnce) {
    std::vector<std::string> got;
    for (std::string name : {"a", "b", "c"}) {
        // `name` is captured by value because the callback runs after the loop variable has gone;
        // `got` outlives the drains below.
        client.get("http://stats.example/" + name,
                   [&got, name](const HttpResponse& r) { got.push_back(name + "=" + r.body); });
    }
    ASSERT_EQ(transport.requests.size(), 3u);
    // The last request is answered first and the middle one stays open. Callbacks follow the order
    // of the answers, not of the requests.
    transport.requests[2].finished(answer(200, "C"));
    transport.requests[0].finished(answer(200, "A"));
    eng::MainThreadQueue::shared().drain();
    EXPECT_EQ(got, (std::vector<std::string>{"c=C", "a=A"}));

    // A transport that answers twice breaks its contract; the second answer must not run the
    // callback again.
    transport.requests[0].finished(answer(200, "again"));
    transport.requests[1].finished(answer(200, "B"));
    eng::MainThreadQueue::shared().drain();
    EXPECT_EQ(got, (std::vector<std::string>{"c=C", "a=A", "b=B"}));
    EXPECT_TRUE(log.contains("second answer"));
    // All three have been answered by now, so TearDown must not answer them again.
    for (auto& request : transport.requests) {
        request.finished = nullptr;
    }
}

TEST_F(HttpClientTest, WithoutATransportEveryRequestFailsOnTheNextDrain) {
    client.setTransport(nullptr);
    get("http://stats.example/one");
    get("http://stats.example/two");
    // The failure is not reported from inside get(): callback and log line both wait for the
    // drain, as with a real answer.
    EXPECT_TRUE(responses.empty());
    EXPECT_TRUE(log.lines().empty());
    eng::MainThreadQueue::shared().drain();
    ASSERT_EQ(responses.size(), 2u);
    for (const HttpResponse& response : responses) {
        EXPECT_FALSE(response.ok);
        EXPECT_EQ(response.status, 0);
    }
    const std::vector<std::string> expectedLog = {
        "HTTP GET http://stats.example/one failed: no HTTP transport",
        "HTTP GET http://stats.example/two failed: no HTTP transport",
    };
    EXPECT_EQ(log.lines(), expectedLog);
}

TEST_F(HttpClientTest, AnAnswerGivenInsideTheRequestStillWaitsForTheDrain) {
    eng::CannedHttpTransport canned;
    client.setTransport(&canned);
    get("http://stats.example/a");
    // This transport needs no later call from the test to answer, yet the callback has still not
    // run when get() returns.
    EXPECT_TRUE(responses.empty());
    eng::MainThreadQueue::shared().drain();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_TRUE(responses[0].ok);
    EXPECT_EQ(responses[0].status, 200);

    // The changed reply applies to the next request; the response already stored stays as it was.
    canned.setReply(answer(0, "", "offline"));
    get("http://stats.example/b");
    eng::MainThreadQueue::shared().drain();
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_FALSE(responses[1].ok);
    EXPECT_TRUE(log.contains("HTTP GET http://stats.example/b failed: offline"));
}

// A URL is noted when the request is made. Here the first two are still open and the third has no
// transport, yet all three are listed.
TEST_F(HttpClientTest, SentUrlsAreTakenInOrderOncePerRequestWhateverTheOutcome) {
    EXPECT_TRUE(client.takeSentUrls().empty());
    get("http://stats.example/1");
    client.get("http://stats.example/2", nullptr);
    client.setTransport(nullptr);
    get("http://stats.example/3");
    EXPECT_EQ(client.takeSentUrls(),
              (std::vector<std::string>{"http://stats.example/1", "http://stats.example/2",
                                        "http://stats.example/3"}));
    // Taking the list also empties it, so the next take starts with the fourth request.
    EXPECT_TRUE(client.takeSentUrls().empty());
    get("http://stats.example/4");
    EXPECT_EQ(client.takeSentUrls(), std::vector<std::string>{"http://stats.example/4"});
}

TEST_F(HttpClientTest, AnEmptyCallbackIsAllowed) {
    // Having no callback does not silence the client: the failure is still logged at the drain.
    client.get("http://stats.example/quiet", nullptr);
    transport.requests[0].finished(answer(500));
    transport.requests[0].finished = nullptr;
    eng::MainThreadQueue::shared().drain();
    EXPECT_TRUE(log.contains("HTTP GET http://stats.example/quiet failed: HTTP status 500"));
}

// The timeout is handed over when a request is made, so the first keeps 10000 after the setting
// changes to 300.
TEST_F(HttpClientTest, TheTimeoutSettingBoundsLaterRequestsAndRefusesNonPositiveValues) {
    EXPECT_EQ(client.timeoutMs(), 10000);
    get("http://stats.example/default");
    client.setTimeoutMs(300);
    get("http://stats.example/short");
    // Both values are refused and leave 300 in force; each refusal logs a line, which makes the
    // two counted at the end.
    client.setTimeoutMs(0);
    client.setTimeoutMs(-5);
    get("http://stats.example/still-short");
    ASSERT_EQ(transport.requests.size(), 3u);
    EXPECT_EQ(transport.requests[0].timeoutMs, 10000);
    EXPECT_EQ(transport.requests[1].timeoutMs, 300);
    EXPECT_EQ(transport.requests[2].timeoutMs, 300);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(HttpClientTest, FinishingTransfersWaitsForTheOpenOnesOnlyWithinTheGrace) {
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    // With nothing open there is nothing to wait for, so even a zero grace succeeds.
    EXPECT_TRUE(client.finishTransfers(0ms));

    get("http://stats.example/Device.php");
    auto start = Clock::now();
    std::thread worker([&] {
        std::this_thread::sleep_for(100ms);
        transport.requests[0].finished(answer(200));
    });
    EXPECT_TRUE(client.finishTransfers(5s));
    // The answer comes about 100 ms after the start; 90 leaves some slack. Ending under 2 s, far
    // short of the 5 s grace, shows that the wait stops at the answer.
    EXPECT_GE(Clock::now() - start, 90ms);
    EXPECT_LT(Clock::now() - start, 2s);
    // The worker indexes `transport.requests`, and the next get() appends to that vector, so the
    // worker must be finished first.
    worker.join();
    transport.requests[0].finished = nullptr;
    // The completion waits for a drain; finishing runs none.
    EXPECT_TRUE(responses.empty());

    get("http://stats.example/GameTimeLog.php");
    start = Clock::now();
    // Nobody answers this request, so the whole grace passes and the result is false. TearDown
    // answers it later.
    EXPECT_FALSE(client.finishTransfers(200ms));
    EXPECT_GE(Clock::now() - start, 200ms);
    EXPECT_LT(Clock::now() - start, 2s);
    // What the first ended with shows, once, as its completion never ran.
    EXPECT_EQ(
        log.lines(),
        (std::vector<std::string>{
            "HTTP GET http://stats.example/Device.php had ended as the app quit: answered 200",
            "HTTP: 1 transfers given up, still open after a grace of 200 ms"}));
}

// At quit the log is the only place left for an end whose completion will not run; an end whose
// completion ran has said what it had to already.
TEST_F(HttpClientTest, FinishingLogsTheEndsWhoseCompletionHasNotRun) {
    get("http://stats.example/drained");
    transport.requests[0].finished(answer(500));
    transport.requests[0].finished = nullptr;
    // Runs the completion of the first request, which is why it is missing from the lines expected
    // at quit.
    eng::MainThreadQueue::shared().drain();
    get("http://stats.example/flood");
    get("http://stats.example/ok");
    transport.requests[1].finished(answer(0, "", "the answer passed 65536 bytes and was cut off"));
    transport.requests[1].finished = nullptr;
    transport.requests[2].finished(answer(204));
    transport.requests[2].finished = nullptr;
    // Drops the line that the drained 500 has already logged.
    log.clear();
    // Both remaining transfers have ended, so no grace is needed although their completions are
    // still queued.
    EXPECT_TRUE(client.finishTransfers(std::chrono::milliseconds(0)));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"HTTP GET http://stats.example/flood had ended as the app "
                                        "quit: failed: the answer passed 65536 bytes and was cut "
                                        "off",
                                        "HTTP GET http://stats.example/ok had ended as the app "
                                        "quit: answered 204"}));
    log.clear();
    EXPECT_TRUE(client.finishTransfers(std::chrono::milliseconds(0)));
    EXPECT_TRUE(log.lines().empty()) << "each end is told once";
}

}  // namespace
