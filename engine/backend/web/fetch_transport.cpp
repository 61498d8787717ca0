/*
 * Keeps the callbacks of requests still under way in a map keyed by request number. perform files
 * the callback and starts the transfer; the script reports back through tavolinWebFetchDone, and
 * complete finds the callback and runs it.
 */
#include "engine/backend/web/fetch_transport.h"

#include <emscripten/emscripten.h>

#include <cstdint>

// fetch_transport.js
extern "C" {
void tavolinFetchStart(eng::FetchTransport* transport, int id, const char* url, int timeoutMs,
                       int maxBytes, const char* tooLong);
void tavolinFetchForget(eng::FetchTransport* transport);
}

// Called by fetch_transport.js, from the browser's event loop on the main thread. `error` is
// empty when an answer arrived, whatever its status.
extern "C" EMSCRIPTEN_KEEPALIVE void tavolinWebFetchDone(eng::FetchTransport* transport, int id,
                                                         int status, const char* body,
                                                         int bodyLength, const char* error) {
    eng::HttpResponse response;
    response.status = status;
    response.body.assign(body, std::size_t(bodyLength));
    response.error = error;
    transport->complete(id, std::move(response));
}

namespace eng {

FetchTransport::~FetchTransport() {
    tavolinFetchForget(this);
    // Moved aside first, so that the loop walks a map no callback can change through this object.
    std::map<int, Completion> open = std::move(open_);
    open_.clear();
    for (auto& [id, finished] : open) {
        HttpResponse response;
        response.error = "the transport was closed before the answer arrived";
        finished(std::move(response));
    }
}

void FetchTransport::perform(std::string url, int timeoutMs, Completion finished) {
    const int id = nextId_++;
    // Filed before the transfer starts, so that the entry exists whenever the outcome comes.
    open_.emplace(id, std::move(finished));
    tavolinFetchStart(this, id, url.c_str(), timeoutMs, int(MAX_BODY_BYTES), TOO_LONG);
}

void FetchTransport::complete(int id, HttpResponse response) {
    auto found = open_.find(id);
    if (found == open_.end()) {
        return;
    }
    // Taken out before it runs: the callback may call perform again, and a second report of the
    // same number finds nothing.
    Completion finished = std::move(found->second);
    open_.erase(found);
    finished(std::move(response));
}

}  // namespace eng
