/*
 * Fills a table of handlers, keyed by class, method name and JNI signature, and answers the game's
 * calls to the host activity from it. Most handlers capture the host object and read its settings
 * or call its private methods when a call arrives, so construction itself reads no file and opens
 * no page. The device identifier is settled on first request and then held in memory, so later
 * requests skip the disk. Sharing, rating and vibration try the matching service from the settings
 * and otherwise end in a log line.
 */
#include "engine/backend/desktop/desktop_host.h"

#include <array>
#include <cstdio>
#include <random>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"

namespace eng {
namespace {

constexpr std::size_t DEVICE_ID_LENGTH = 36;
// Far more than an identifier and its line end: a longer file is not read, and not replaced.
constexpr std::size_t DEVICE_ID_FILE_MOST_BYTES = 4096;

// A version 4 UUID from the operating system's random device: random, so that it says nothing
// about the machine, and not from the game's shared engine, which tests and replays reseed.
std::string makeDeviceId() {
    // Four 32-bit draws fill the 16 bytes, lowest byte of each word first: 0x11223344 is stored as
    // 44 33 22 11.
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = device();
        for (std::size_t k = 0; k < 4; ++k) {
            bytes[i + k] = std::uint8_t(word >> (8 * k));
        }
    }
    // A version 4 UUID fixes six bits: the high half of byte 6 becomes 4 (0xAB turns into 0x4B)
    // and the top two bits of byte 8 become 10 (0xFF turns into 0xBF). The other 122 bits stay
    // random.
    bytes[6] = std::uint8_t((bytes[6] & 0x0F) | 0x40);
    bytes[8] = std::uint8_t((bytes[8] & 0x3F) | 0x80);
    // 32 hex digits and 4 dashes make 36 characters; the extra one holds the terminating zero that
    // snprintf writes.
    char text[DEVICE_ID_LENGTH + 1] = {};
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

// Accepts what makeDeviceId writes (a final line end allowed), nothing else.
std::optional<std::string> parseDeviceId(std::string text) {
    // Only one line feed is dropped, so a file ending in a carriage return and a line feed is
    // still 37 characters long and is refused below.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    if (text.size() != DEVICE_ID_LENGTH) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Dashes follow groups of 8, 4, 4 and 4 digits, which puts them at indices 8, 13, 18 and
        // 23. Letters must be lower case, as the "%02x" format writes them.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (dash ? c != '-' : !hex) {
            return std::nullopt;
        }
    }
    return text;
}

HostValue nothing() {
    return HostValue{};
}

}  // namespace

std::string projectVersion() {
    return TAVOLIN_VERSION;
}

DesktopHost::DesktopHost(DesktopHostSettings settings) : settings_(std::move(settings)) {
    // The signature is part of what is registered, so it has to agree with the arguments its
    // handler reads.
    auto add = [this](const char* name, const char* signature, HostHandler handler) {
        table_.add(ACTIVITY_CLASS, name, signature, std::move(handler));
    };
    add("getDeviceID", "()Ljava/lang/String;", [this](auto) { return HostValue{deviceId()}; });
    add("getAppVersionName", "()Ljava/lang/String;",
        [this](auto) { return HostValue{settings_.versionName}; });
    // There is no advertising library to wait for.
    add("isAdSdkReady", "()Z", [](auto) { return HostValue{true}; });
    // Each handler copies the pointer, not the text; it stays valid after the loop because string
    // literals live as long as the program.
    for (const char* name : {"loadAllAds", "showBanner", "showGameOverAd"}) {
        add(name, "()V", [name](auto) {
            logf("desktop host: %s: no advertising here", name);
            return nothing();
        });
    }
    // The "(I)V" signature is what promises one 32-bit integer in args[0]; std::get throws if
    // another type is held there.
    add("submitScoreToLeaderBoard", "(I)V", [](auto args) {
        logf("desktop host: no leaderboard here for the score %d", std::get<std::int32_t>(args[0]));
        return nothing();
    });
    add("share", "(I)V", [this](auto args) {
        share(std::get<std::int32_t>(args[0]));
        return nothing();
    });
    add("rate", "()V", [this](auto) {
        rate();
        return nothing();
    });
    add("vibrate", "()V", [this](auto) {
        vibrate();
        return nothing();
    });
}

const std::string& DesktopHost::deviceId() {
    if (deviceId_) {
        return *deviceId_;
    }
    FileUtils& files = FileUtils::shared();
    // Without a writable directory (FileUtils says why) the name alone would be taken in the
    // current folder.
    const std::string dir = files.writableDirectory();
    // The name is appended without a separator, so the directory has to end with one already. An
    // empty directory gives an empty path.
    std::string path = dir.empty() ? dir : dir + DEVICE_ID_FILE;
    const StoredFile file = files.readStoredFile(path, DEVICE_ID_FILE_MOST_BYTES);
    if (file.state == STORED_FILE_UNREADABLE) {
        // It may be the installation's identifier behind a passing fault: it is kept.
        deviceId_ = makeDeviceId();
        logf(
            "desktop host: %s cannot be read (%s); it is kept, and an identifier for this run "
            "only is used",
            path.c_str(), file.problem.c_str());
        return *deviceId_;
    }
    if (file.state == STORED_FILE_READ) {
        // Text that fails the check leaves deviceId_ unset, so it reaches the same creation branch
        // as a missing file.
        deviceId_ = parseDeviceId(file.content);
        if (!deviceId_) {
            logf("desktop host: %s does not hold a device identifier; a new one replaces it",
                 path.c_str());
        }
    }
    if (!deviceId_) {
        // The member is set before the write, so a failed write still leaves an identifier that
        // stays the same for the whole run.
        deviceId_ = makeDeviceId();
        if (!files.writeFileAtomically(path, *deviceId_ + "\n")) {
            logf(
                "desktop host: the device identifier could not be kept in %s; it holds for this "
                "run only",
                path.c_str());
        }
    }
    return *deviceId_;
}

std::string DesktopHost::shareText(std::int32_t score) {
    return "我在 Tavolin 中得了 " + std::to_string(score) + " 分，快来挑战我吧！";
}

void DesktopHost::share(std::int32_t score) {
    std::string text = shareText(score);
    // An unset std::function tests false and would throw if called, hence the test first. An unset
    // service and a failed copy both fall through to the plain log line.
    const auto& clipboard = settings_.services.setClipboardText;
    if (clipboard && clipboard(text)) {
        logf("desktop host: share text put on the clipboard: %s", text.c_str());
        return;
    }
    logf("desktop host: share: %s", text.c_str());
}

void DesktopHost::rate() {
    const std::string& url = settings_.ratePageUrl;
    const auto& open = settings_.services.openUrl;
    // The empty address is ruled out first, so the service is not asked to open nothing.
    if (url.empty()) {
        logLine("desktop host: rate: no rating page is set");
    } else if (open && open(url)) {
        logf("desktop host: rate: opened %s", url.c_str());
    } else {
        logf("desktop host: rate: could not open %s", url.c_str());
    }
}

void DesktopHost::vibrate() {
    if (settings_.services.vibrate) {
        settings_.services.vibrate();
        return;
    }
    logLine("desktop host: vibrate: this device cannot vibrate");
}

}  // namespace eng
