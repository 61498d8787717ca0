#include "engine/backend/curl/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/core/log.h"

namespace eng {
namespace {

constexpr const char* ABANDONED = "abandoned: the HTTP transport shut down";

// libcurl's global state must be set up once, before any thread uses it.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (result != CURLE_OK) {
            logf("libcurl failed to initialise: %s", curl_easy_strerror(result));
        }
    });
}

size_t appendBody(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

int abortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

}  // namespace

CurlTransport::CurlTransport(int maxWorkers) : maxWorkers_(std::max(1, maxWorkers)) {
    initialiseCurlOnce();
}

CurlTransport::~CurlTransport() {
    std::deque<Job> unstarted;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        unstarted.swap(jobs_);
    }
    wake_.notify_all();
    for (Job& job : unstarted) {
        HttpResponse response;
        response.error = ABANDONED;
        job.finished(std::move(response));
    }
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void CurlTransport::perform(std::string url, int timeoutMs, Completion finished) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{std::move(url), timeoutMs, std::move(finished)});
        if (idleWorkers_ < int(jobs_.size()) && int(workers_.size()) < maxWorkers_) {
            workers_.emplace_back([this] { work(); });
        }
    }
    wake_.notify_one();
}

void CurlTransport::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idleWorkers_;
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idleWorkers_;
        if (stopping_) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        HttpResponse response = transfer(job);
        job.finished(std::move(response));
        lock.lock();
    }
}

HttpResponse CurlTransport::transfer(const Job& job) {
    HttpResponse response;
    CURL* handle = curl_easy_init();
    if (!handle) {
        response.error = "libcurl could not make a handle";
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    // Signals are process-wide; a worker must not use them for its time-outs.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(job.timeoutMs));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(job.timeoutMs));
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &stopping_);

    CURLcode result = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(handle);

    response.status = int(status);
    if (result == CURLE_ABORTED_BY_CALLBACK && stopping_) {
        response.error = ABANDONED;
    } else if (result != CURLE_OK) {
        response.error = errorText[0] ? errorText : curl_easy_strerror(result);
    }
    return response;
}

}  // namespace eng
