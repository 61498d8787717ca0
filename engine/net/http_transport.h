// The part of HTTP that a backend supplies: it moves the bytes, on threads of its own. The
// client above it decides what counts as success and brings the outcome to the main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/net/http_response.h"

namespace eng {

class HttpTransport {
  public:
    // Gets the outcome of one transfer. Fill `status` (0 without an answer) and `body`; set
    // `error` when the transfer itself failed and leave it empty when an answer arrived, whatever
    // its status. `ok` is decided by the client.
    using Completion = std::function<void(HttpResponse)>;

    virtual ~HttpTransport() = default;

    // Starts a GET of `url` bounded by `timeoutMs` and returns at once. `finished` runs exactly
    // once per call, on any thread (even inside this call); a transport destroyed with requests
    // still open runs their completions with an error from its destructor.
    virtual void perform(std::string url, int timeoutMs, Completion finished) = 0;
};

}  // namespace eng
