/*
 * Sends GET requests through a transport and hands each answer to its callback by way of the main
 * thread queue. A request gets an id in `get`, which ties together its entry in `pending_`, the
 * transport's completion and the queued call to `finish`. `inFlightMutex_` guards `inFlight_` and
 * `endedUnseen_`; `pending_` is changed without it, so `get`, `finish` and `finishTransfers`
 * belong on one thread.
 */
#include "engine/net/http_client.h"

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"

namespace eng {

namespace {

// Why a response counts as failed; "" when the server answered with a 2xx status.
std::string failureOf(const HttpResponse& response) {
    // The transport's own error wins over the status: a 404 with no error gives "HTTP status 404",
    // a 204 gives "".
    if (response.error.empty() && (response.status < 200 || response.status > 299)) {
        return "HTTP status " + std::to_string(response.status);
    }
    return response.error;
}

}  // namespace

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

void HttpClient::get(std::string url, Callback done) {
    sentUrls_.push_back(url);
    int id = nextId_++;
    pending_.emplace(id, Pending{url, std::move(done)});
    if (!transport_) {
        // Even this failure goes through the queue, so it takes the same path through `finish` as
        // a real answer.
        HttpResponse response;
        response.error = "no HTTP transport";
        MainThreadQueue::shared().post(
            [this, id, response = std::move(response)] { finish(id, response); });
        return;
    }
    {
        // Inserted before `perform`, as the completion may erase the id before that call returns.
        // The lock is released first because the completion takes it too.
        std::lock_guard lock(inFlightMutex_);
        inFlight_.insert(id);
    }
    // The shared client lives as long as the process, so the completion may hold `this`.
    transport_->perform(std::move(url), timeoutMs_, [this, id](HttpResponse response) {
        const std::string failure = failureOf(response);
        const std::string outcome =
            failure.empty() ? "answered " + std::to_string(response.status) : "failed: " + failure;
        // Noted before the completion is queued, so that the completion always finds it.
        {
            std::lock_guard lock(inFlightMutex_);
            endedUnseen_.emplace(id, outcome);
        }
        MainThreadQueue::shared().post([this, id, response = std::move(response)]() mutable {
            finish(id, std::move(response));
        });
        {
            // Erased only after the post, so an empty `inFlight_` means every outcome is noted and
            // queued.
            std::lock_guard lock(inFlightMutex_);
            inFlight_.erase(id);
        }
        inFlightChanged_.notify_all();
    });
}

void HttpClient::setTimeoutMs(int timeoutMs) {
    if (timeoutMs <= 0) {
        logf("HTTP timeout %d ms ignored; it stays %d ms", timeoutMs, timeoutMs_);
        return;
    }
    timeoutMs_ = timeoutMs;
}

std::vector<std::string> HttpClient::takeSentUrls() {
    std::vector<std::string> taken;
    taken.swap(sentUrls_);
    return taken;
}

bool HttpClient::finishTransfers(std::chrono::milliseconds grace) {
    // The wait releases the mutex, which lets completions erase their ids meanwhile.
    std::unique_lock lock(inFlightMutex_);
    const bool allEnded =
        inFlightChanged_.wait_for(lock, grace, [this] { return inFlight_.empty(); });
    // Their completions may never run now, so the log is the only place their end shows.
    for (const auto& [id, outcome] : endedUnseen_) {
        const auto found = pending_.find(id);
        logf("HTTP GET %s had ended as the app quit: %s",
             found == pending_.end() ? "?" : found->second.url.c_str(), outcome.c_str());
    }
    endedUnseen_.clear();
    if (!allEnded) {
        logf("HTTP: %zu transfers given up, still open after a grace of %lld ms", inFlight_.size(),
             static_cast<long long>(grace.count()));
    }
    return allEnded;
}

void HttpClient::finish(int id, HttpResponse response) {
    auto found = pending_.find(id);
    if (found == pending_.end()) {
        logf("HTTP: a second answer to request %d ignored", id);
        return;
    }
    // Taken out before the callback runs, since the callback may call `get` and change `pending_`.
    Pending pending = std::move(found->second);
    pending_.erase(found);
    {
        std::lock_guard lock(inFlightMutex_);
        endedUnseen_.erase(id);
    }
    response.error = failureOf(response);
    response.ok = response.error.empty();
    if (!response.ok) {
        logf("HTTP GET %s failed: %s", pending.url.c_str(), response.error.c_str());
    }
    if (pending.done) {
        pending.done(response);
    }
}

}  // namespace eng
