#include "engine/backend/sdl/renderer_choice.h"

#include <filesystem>
#include <system_error>

namespace eng {

#if defined(__linux__)
namespace {

bool hasGraphicsDevice(const std::filesystem::path& root) {
    std::error_code error;
    for (const char* device : {"nvidia0", "dxg"}) {
        if (std::filesystem::exists(root / device, error)) {
            return true;
        }
    }
    // Any card or render node will do; an empty or missing directory has none.
    std::filesystem::directory_iterator nodes(root / "dri", error);
    return !error && nodes != std::filesystem::directory_iterator();
}

}  // namespace
#endif

bool prefersSoftwareRenderer(const char* requestedDriver,
                             [[maybe_unused]] const std::string& deviceRoot) {
    if (requestedDriver && *requestedDriver) {
        return false;
    }
#if defined(__linux__)
    return !hasGraphicsDevice(deviceRoot);
#else
    return false;
#endif
}

}  // namespace eng
