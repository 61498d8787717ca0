// What the browser offers the desktop-and-web host (engine/backend/desktop/desktop_host.h):
// opening an address in a new tab, the clipboard and vibration.
#pragma once

#include <string>

namespace eng {

// Opens `url` in a new tab; false when the browser refused (a blocked pop-up).
bool webOpenUrl(const std::string& url);
// Hands the text to the clipboard; false when the browser has no clipboard for the page. The
// browser may still refuse later, which is logged.
bool webCopyText(const std::string& text);
// One short buzz where the browser has the Vibration API; false (nothing happens) elsewhere.
bool webVibrate();

}  // namespace eng
