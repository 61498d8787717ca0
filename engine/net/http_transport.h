// The part of HTTP that a backend supplies: it moves the bytes, on threads of its own. The
// client above it decides what counts as success and brings the outcome to the main thread.
#pragma once

#include <cstddef>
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

    // The most of an answer's body a transport keeps. The game reads no answer, so this only
    // guards memory against a server that sends a huge or endless one: a transport stops such a
    // transfer there and reports it as failed (TOO_LONG) with the bytes kept so far.
    static constexpr std::size_t MAX_BODY_BYTES = 64 * 1024;
    static constexpr const char* TOO_LONG = "the answer passed 65536 bytes and was cut off";

    virtual ~HttpTransport() = default;

    // Starts a GET of `url` bounded by `timeoutMs` and returns at once. `finished` runs exactly
    // once per call, on any thread (even inside this call); a transport destroyed with requests
    // still open runs their completions with an error from its destructor.
    virtual void perform(std::string url, int timeoutMs, Completion finished) = 0;
};

}  // namespace eng
