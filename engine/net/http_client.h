// HTTP GET for the game: a call returns at once, the transfer runs on the transport's threads
// and the completion runs later on the main thread, inside a frame (through MainThreadQueue).
// Every failure is logged as "HTTP GET <url> failed: <reason>" just before its completion runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/net/http_response.h"
#include "engine/net/http_transport.h"

namespace eng {

class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    static constexpr int DEFAULT_TIMEOUT_MS = 10000;
    // What a quitting app gives the transfers still in flight: a launch report is not lost to a
    // quick exit, and a slow server keeps no one waiting long.
    static constexpr std::chrono::milliseconds QUIT_GRACE{2000};

    static HttpClient& shared();

    // Main thread only, as are all members. `done` may be empty; it is created, called and
    // destroyed on the main thread only, never on a transport's worker.
    void get(std::string url, Callback done);

    // The app owns the transport and must set null before destroying it. Without one every
    // request fails on the next drain.
    void setTransport(HttpTransport* transport) { transport_ = transport; }
    HttpTransport* transport() const { return transport_; }

    // Bounds each later request, from the first byte sent to the last byte received.
    void setTimeoutMs(int timeoutMs);
    int timeoutMs() const { return timeoutMs_; }

    // The URLs requested since the previous call, in order.
    std::vector<std::string> takeSentUrls();

    // Waits until every transfer the transport has been handed is over, or `grace` has passed;
    // true when none is left. For the end of the process, after the frame loop: it runs no
    // completion (they stay queued for a drain that may never come), but logs what each ended
    // transfer whose completion has not run ended with ("HTTP GET <url> had ended as the app quit:
    // answered 200", or "...: failed: <reason>"), and how many are given up.
    bool finishTransfers(std::chrono::milliseconds grace);

  private:
    struct Pending {
        std::string url;
        Callback done;
    };

    void finish(int id, HttpResponse response);

    HttpTransport* transport_ = nullptr;
    int timeoutMs_ = DEFAULT_TIMEOUT_MS;
    int nextId_ = 1;
    // Requests whose completion has not run yet, by id; the workers only ever see the id.
    std::map<int, Pending> pending_;
    std::vector<std::string> sentUrls_;
    // The ids of the transfers handed to the transport whose outcome has not come back from it
    // yet; the transport's threads take them out.
    std::mutex inFlightMutex_;
    std::condition_variable inFlightChanged_;
    std::set<int> inFlight_;
    // What the transfers that came back ended with, by id, until their completion runs.
    std::map<int, std::string> endedUnseen_;
};

}  // namespace eng
