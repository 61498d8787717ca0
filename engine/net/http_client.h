// HTTP GET for the game: a call returns at once, the transfer runs on the transport's threads
// and the completion runs later on the main thread, inside a frame (through MainThreadQueue).
// Every failure is logged as "HTTP GET <url> failed: <reason>" just before its completion runs.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/net/http_response.h"
#include "engine/net/http_transport.h"

namespace eng {

class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    static constexpr int DEFAULT_TIMEOUT_MS = 10000;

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
};

}  // namespace eng
