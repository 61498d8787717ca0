/*
 * Runs HTTP GET requests side by side on one worker thread. perform queues a job under mutex_ and
 * wakes the worker, which loops through starting new jobs, driving the transfers, answering the
 * finished ones and sleeping in poll. While the worker runs, other threads touch the multi handle
 * only to wake it. A completion normally runs on the worker, but on the caller's thread when there
 * is no multi handle and on the destroying thread for jobs still queued at shutdown, so it must
 * not assume a particular thread.
 */
#include "engine/backend/curl/curl_transport.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"

namespace eng {
namespace {

constexpr const char* ABANDONED = "abandoned: the HTTP transport shut down";
// How long the worker sleeps with nothing to do; a new request or a shutdown wakes it sooner.
constexpr int IDLE_POLL_MS = 1000;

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

}  // namespace

// One transfer in the multi handle, owned by the worker from start to finish.
struct CurlTransport::Transfer {
    // A transfer lives on the heap and is neither copied nor moved, because libcurl keeps raw
    // pointers to it and to its errorText. Only the unique_ptr changes place.
    explicit Transfer(Job job) : job(std::move(job)) {}
    // The handle must have left the multi handle by now, so the worker removes it before letting a
    // transfer go.
    ~Transfer() {
        if (handle) {
            curl_easy_cleanup(handle);
        }
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Keeps the body up to MAX_BODY_BYTES; a shorter count than offered stops the transfer.
    static size_t keepBody(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        std::string& body = transfer->response.body;
        const size_t offered = size * count;
        // The body never grows past the bound, so this subtraction cannot wrap. With room for 100
        // bytes and 300 offered, 100 are kept and 100 is returned, which libcurl takes as a write
        // error; tooLong records the real cause for finishDone.
        const size_t room = MAX_BODY_BYTES - body.size();
        if (offered > room) {
            body.append(data, room);
            transfer->tooLong = true;
            return room;
        }
        body.append(data, offered);
        return offered;
    }

    Job job;
    CURL* handle = nullptr;
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
    bool tooLong = false;
};

CurlTransport::CurlTransport() {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) {
        logf("libcurl could not make a multi handle; every request will fail");
        return;
    }
    worker_ = std::thread([this] { work(); });
}

// The order matters: the flag is set and the worker joined before the queue is read without the
// lock and the multi handle is freed, since the worker uses both. No other thread may call perform
// once destruction has begun.
CurlTransport::~CurlTransport() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (worker_.joinable()) {
        curl_multi_wakeup(multi_);
        worker_.join();
    }
    for (Job& job : arrived_) {
        HttpResponse response;
        response.error = ABANDONED;
        job.finished(std::move(response));
    }
    if (multi_) {
        curl_multi_cleanup(multi_);
    }
}

void CurlTransport::perform(std::string url, int timeoutMs, Completion finished) {
    if (!multi_) {
        HttpResponse response;
        response.error = "libcurl could not make a multi handle";
        finished(std::move(response));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        arrived_.push_back(Job{std::move(url), timeoutMs, std::move(finished)});
    }
    // libcurl remembers a wake-up sent while nobody is polling and ends the next poll at once, so
    // a job queued at any point of the worker's loop does not wait out IDLE_POLL_MS.
    curl_multi_wakeup(multi_);
}

void CurlTransport::work() {
    std::vector<std::unique_ptr<Transfer>> running;
    while (true) {
        {
            std::lock_guard lock(mutex_);
            // The lock covers only this test, so network work and completions run without it.
            if (stopping_) {
                break;
            }
        }
        startNewJobs(running);
        int active = 0;
        curl_multi_perform(multi_, &active);
        finishDone(running);
        // Returns early on socket activity, on a libcurl timer or on a wake-up; the loop goes on
        // even with no transfer active.
        curl_multi_poll(multi_, nullptr, 0, IDLE_POLL_MS, nullptr);
    }
    // Transfers still in flight are answered here, with whatever part of the body had arrived.
    // Their handles leave the multi handle before running is destroyed and cleans them up.
    for (std::unique_ptr<Transfer>& transfer : running) {
        curl_multi_remove_handle(multi_, transfer->handle);
        transfer->response.status = 0;
        transfer->response.error = ABANDONED;
        transfer->job.finished(std::move(transfer->response));
    }
}

void CurlTransport::startNewJobs(std::vector<std::unique_ptr<Transfer>>& running) {
    std::vector<Job> jobs;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue in one swap frees the lock before any completion is called, so a
        // completion may call perform again without deadlock.
        jobs.swap(arrived_);
    }
    for (Job& job : jobs) {
        auto transfer = std::make_unique<Transfer>(std::move(job));
        CURL* handle = transfer->handle = curl_easy_init();
        if (!handle) {
            transfer->response.error = "libcurl could not make a handle";
            transfer->job.finished(std::move(transfer->response));
            continue;
        }
        curl_easy_setopt(handle, CURLOPT_URL, transfer->job.url.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        // Signals are process-wide; a worker must not use them for its time-outs.
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        // This bounds the whole transfer, redirects included. libcurl reads 0 as no limit, so a
        // bounded request needs a positive timeoutMs.
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(transfer->job.timeoutMs));
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(transfer->job.timeoutMs));
        // libcurl keeps two lists: this one covers the URL as given, the next one the places a
        // redirect leads to.
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
        // An announced length beyond the bound fails before any of the body is read.
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(MAX_BODY_BYTES));
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::keepBody);
        // The address stays valid when the unique_ptr moves into running below.
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, transfer.get());
        if (curl_multi_add_handle(multi_, handle) != CURLM_OK) {
            transfer->response.error = "libcurl could not start the transfer";
            transfer->job.finished(std::move(transfer->response));
            continue;
        }
        running.push_back(std::move(transfer));
    }
}

void CurlTransport::finishDone(std::vector<std::unique_ptr<Transfer>>& running) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The message belongs to libcurl and does not survive the removal of its handle, so the
        // handle and the result are copied first.
        CURL* handle = message->easy_handle;
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(multi_, handle);
        auto found = std::find_if(running.begin(), running.end(),
                                  [handle](const auto& t) { return t->handle == handle; });
        if (found == running.end()) {
            continue;
        }
        // Taken out of the list but owned until the end of this round, which keeps the handle
        // valid for the status query and the response alive for the completion.
        std::unique_ptr<Transfer> transfer = std::move(*found);
        running.erase(found);

        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        HttpResponse& response = transfer->response;
        // The status is filled in even when the transfer failed: an answer cut off for its length
        // can carry 200 together with TOO_LONG, so the error has to be looked at as well. It is 0
        // when no response arrived.
        response.status = int(status);
        // Tested before the general case, because a body stopped by keepBody would otherwise be
        // reported as a write error.
        if (transfer->tooLong || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = TOO_LONG;
        } else if (result != CURLE_OK) {
            response.error =
                transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(result);
        }
        transfer->job.finished(std::move(response));
    }
}

}  // namespace eng
