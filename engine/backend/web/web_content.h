// The game's content in the browser: packages fetched into the in-memory file system by the
// page (web_content_loader.js). The first screens' files are there before main() runs; the
// rest arrives while the loading screen shows.
#pragma once

#include <optional>
#include <string>

namespace eng {

class WebContent {
  public:
    // True once every package is in the file system.
    static bool arrived();
    // Why the content stopped arriving (a file missing, cut short or undecodable, naming it);
    // nothing while it arrives or once it has.
    static std::optional<std::string> failure();
};

}  // namespace eng
