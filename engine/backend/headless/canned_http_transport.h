// Offline HTTP for headless runs: every request is answered at once, on the caller's thread,
// with one reply set in advance, so a scripted run needs no server and its log is the same on
// every run. The client still delivers each answer on the next drain of the main-thread queue.
#pragma once

#include <string>

#include "engine/net/http_transport.h"

namespace eng {

class CannedHttpTransport final : public HttpTransport {
  public:
    // `status` 0 with an `error` makes every request fail as an unreachable server would.
    void setReply(HttpResponse reply) { reply_ = std::move(reply); }

    void perform(std::string url, int timeoutMs, Completion finished) override;

  private:
    // 200 with an empty body until told otherwise.
    HttpResponse reply_{false, 200, "", ""};
};

}  // namespace eng
