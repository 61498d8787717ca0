// The game's content in the browser: packages fetched into the in-memory file system by the
// page (web_content_loader.js). The first screens' files are there before main() runs; the
// rest arrives while the loading screen shows, in parts in the order of the loading steps that
// first read them.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace eng {

class WebContent {
  public:
    // True once every package is in the file system.
    static bool arrived();
    // Every loading step up to this one has its files (0 before the first part; a number past
    // every step once everything has arrived).
    static int readyThroughStep();
    // Why the content stopped arriving (a file missing, cut short or undecodable, naming it);
    // nothing while it arrives or once it has.
    static std::optional<std::string> failure();
    // Runs `then` once every package is in the file system, or with the failure once the
    // content stopped arriving: at once when either is so already, else looking again every
    // 20 ms.
    static void whenArrived(std::function<void(std::optional<std::string> failure)> then);
};

}  // namespace eng
