// Opening a web address in the system's browser, for the desktop host's openUrl service.
#pragma once

#include <string>

namespace eng {

// False, with a log line, when the system could not open it.
bool openUrl(const std::string& url);

}  // namespace eng
