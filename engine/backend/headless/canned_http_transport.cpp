/*
 * Runs the completion with the stored reply before returning, whatever the address or timeout.
 */
#include "engine/backend/headless/canned_http_transport.h"

namespace eng {

void CannedHttpTransport::perform(std::string, int, Completion finished) {
    finished(reply_);
}

}  // namespace eng
