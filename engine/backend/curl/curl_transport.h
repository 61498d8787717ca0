// HTTP through libcurl: every transfer runs at once, side by side with the others, on one worker
// thread that drives them all through libcurl's multi interface, so a slow server delays no
// later request. Only http and https are spoken, a few redirects are followed, every transfer is
// bounded by the client's timeout, and an answer longer than HttpTransport::MAX_BODY_BYTES is
// stopped there. Destroying the transport aborts the transfers in flight at once, answers them
// with an error and joins the worker.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/http_transport.h"

namespace eng {

class CurlTransport final : public HttpTransport {
  public:
    static constexpr long MAX_REDIRECTS = 3;

    // Construct on the main thread before any other thread uses libcurl.
    CurlTransport();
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
    struct Transfer;

    void work();
    // Worker only: the jobs handed over since the last call join the multi handle.
    void startNewJobs(std::vector<std::unique_ptr<Transfer>>& running);
    void finishDone(std::vector<std::unique_ptr<Transfer>>& running);

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<Job> arrived_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace eng
