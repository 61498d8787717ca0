/*
 * Keeps each request under an id in two places: pending_ holds its callback for the main thread,
 * while inFlight_, guarded by the mutex, holds the id as long as the transport works. An outcome
 * goes from the transport's completion into the main-thread queue, and a later drain runs finish,
 * which settles success and calls back. finishTransfers watches inFlight_ alone, so it needs no
 * drain.
 */
#include "engine/net/http_client.h"

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"

namespace eng {

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

void HttpClient::get(std::string url, Callback done) {
    sentUrls_.push_back(url);
    int id = nextId_++;
    pending_.emplace(id, Pending{url, std::move(done)});
    if (!transport_) {
        HttpResponse response;
        response.error = "no HTTP transport";
        MainThreadQueue::shared().post(
            [this, id, response = std::move(response)] { finish(id, response); });
        return;
    }
    {
        // Entered before perform, which may complete inside the call: inserted afterwards, the id
        // would never be erased. The lock ends first because that completion takes the same mutex.
        std::lock_guard lock(inFlightMutex_);
        inFlight_.insert(id);
    }
    // The shared client lives as long as the process, so the completion may hold `this`.
    transport_->perform(std::move(url), timeoutMs_, [this, id](HttpResponse response) {
        // Queued before the id is erased, so when finishTransfers returns true every outcome is
        // already in the queue.
        MainThreadQueue::shared().post([this, id, response = std::move(response)]() mutable {
            finish(id, std::move(response));
        });
        {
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
    std::unique_lock lock(inFlightMutex_);
    if (inFlightChanged_.wait_for(lock, grace, [this] { return inFlight_.empty(); })) {
        return true;
    }
    logf("HTTP: %zu transfers given up, still open after a grace of %lld ms", inFlight_.size(),
         static_cast<long long>(grace.count()));
    return false;
}

void HttpClient::finish(int id, HttpResponse response) {
    auto found = pending_.find(id);
    if (found == pending_.end()) {
        logf("HTTP: a second answer to request %d ignored", id);
        return;
    }
    // Taken out before the callback runs, since that may call get and change pending_.
    Pending pending = std::move(found->second);
    pending_.erase(found);
    // A transport's own error is kept; an answer with status 404 and no error gets "HTTP status
    // 404".
    if (response.error.empty() && (response.status < 200 || response.status > 299)) {
        response.error = "HTTP status " + std::to_string(response.status);
    }
    response.ok = response.error.empty();
    if (!response.ok) {
        logf("HTTP GET %s failed: %s", pending.url.c_str(), response.error.c_str());
    }
    if (pending.done) {
        pending.done(response);
    }
}

}  // namespace eng
