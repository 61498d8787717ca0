// What one HTTP GET produced, as the caller's completion sees it.
#pragma once

#include <string>

namespace eng {

struct HttpResponse {
    // The transfer finished and the server answered with a 2xx status.
    bool ok = false;
    // The server's status code; 0 when no answer arrived.
    int status = 0;
    std::string body;
    // Why the request failed, for the log; empty when `ok`.
    std::string error;
};

}  // namespace eng
