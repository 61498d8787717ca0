// HTTP GET through the browser's fetch. The transfer runs in the browser; its outcome arrives
// on the main thread between frames, and the HTTP client brings it into the next frame. The
// page's rules apply: an address on another origin is sent, but its answer can be read only
// when that server allows it (CORS); otherwise the request fails with the browser's reason. An
// answer longer than MAX_BODY_BYTES is cut off there and fails as TOO_LONG.
#pragma once

#include <map>
#include <string>

#include "engine/net/http_transport.h"

namespace eng {

class FetchTransport final : public HttpTransport {
  public:
    FetchTransport() = default;
    // Aborts the open requests and runs their completions with an error.
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    void perform(std::string url, int timeoutMs, Completion finished) override;

    // From fetch_transport.js when request `id` is over.
    void complete(int id, HttpResponse response);

  private:
    std::map<int, Completion> open_;
    int nextId_ = 1;
};

}  // namespace eng
