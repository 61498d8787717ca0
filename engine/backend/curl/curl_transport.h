// HTTP through libcurl: each transfer runs on one of a few worker threads with an easy handle of
// its own. Only http and https are spoken, a few redirects are followed, and every transfer is
// bounded by the client's timeout. Destroying the transport aborts the transfers in flight
// (within about a second, libcurl's progress interval), answers them and the queued ones with
// an error and joins the workers.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/http_transport.h"

namespace eng {

class CurlTransport final : public HttpTransport {
  public:
    static constexpr int DEFAULT_WORKERS = 4;
    static constexpr long MAX_REDIRECTS = 3;

    // Workers start when requests need them, up to `maxWorkers`; later requests wait in line.
    // Construct on the main thread before any other thread uses libcurl.
    explicit CurlTransport(int maxWorkers = DEFAULT_WORKERS);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void perform(std::string url, int timeoutMs, Completion finished) override;

  private:
    struct Job {
        std::string url;
        int timeoutMs = 0;
        Completion finished;
    };

    void work();
    HttpResponse transfer(const Job& job);

    const int maxWorkers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::thread> workers_;
    int idleWorkers_ = 0;
    // Read by libcurl's progress callback on the workers to abort transfers at shutdown.
    std::atomic<bool> stopping_ = false;
};

}  // namespace eng
