// The host application of the desktop and web builds. It answers the game's calls to the host
// activity through a DesktopHostTable: a device identifier made once per installation, the
// project's version, advertising that is ready at once and shows nothing, and sharing, rating
// and vibration as far as the platform's services (handed in by the app) allow.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/host/desktop_host_table.h"

namespace eng {

// What the platform offers; each may be left unset, and the host then only logs the request.
struct DesktopHostServices {
    // Opens a web address outside the game; false when it could not.
    std::function<bool(const std::string& url)> openUrl;
    // Puts text on the clipboard; false when it could not.
    std::function<bool(const std::string& text)> setClipboardText;
    std::function<void()> vibrate;
};

// The project's version, as the build knows it ("0.1.0").
std::string projectVersion();

struct DesktopHostSettings {
    std::string versionName = projectVersion();
    // The page the rating button opens; empty: nothing to open.
    std::string ratePageUrl;
    DesktopHostServices services;
};

class DesktopHost {
  public:
    static constexpr const char* ACTIVITY_CLASS = "com/game/tvx53_android/AppActivity";
    // The identifier's file in the writable directory.
    static constexpr const char* DEVICE_ID_FILE = "device_id.txt";

    explicit DesktopHost(DesktopHostSettings settings);
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // The routine to install with setHostCallRoutine; the host must outlive its use.
    DesktopHostTable& table() { return table_; }

    // Read from the writable directory on first use; made and written there when it is missing
    // or holds something else. A file that cannot be read (or is far too long) is kept, and a
    // new identifier serves this run only; one that cannot be written holds for the run too.
    const std::string& deviceId();

    // The text that sharing a score puts on the clipboard.
    static std::string shareText(std::int32_t score);

  private:
    void share(std::int32_t score);
    void rate();
    void vibrate();

    DesktopHostSettings settings_;
    DesktopHostTable table_;
    std::optional<std::string> deviceId_;
};

}  // namespace eng
