/*
 * Lays out a temporary device directory for each row and asks prefersSoftwareRenderer whether to
 * draw without a graphics device. Either a device entry or a request that is not empty makes the
 * answer false, even when the request is for software.
 */
#include "engine/backend/sdl/renderer_choice.h"

#include <gtest/gtest.h>

#include "tests/engine/files/temp_directory.h"

namespace eng {
namespace {

// Each row lays out a device directory the way a kind of machine shows it.
TEST(RendererChoice, SoftwareOnlyWhereNoGraphicsDeviceShowsAndNoneWasAskedFor) {
    struct Case {
        const char* name;
        const char* devices;
        const char* requested;
        bool software;
    };
    const Case cases[] = {
        {"a container or Xvfb machine with no dri folder", "", nullptr, true},
        {"an empty dri folder", "dri/", nullptr, true},
        {"a Mesa render node", "dri/renderD128", nullptr, false},
        {"a card node", "dri/card0", nullptr, false},
        {"NVIDIA's own driver", "nvidia0", nullptr, false},
        {"WSL's GPU", "dxg", nullptr, false},
        {"an empty request counts as none", "", "", true},
        {"a renderer asked for by name", "", "opengl", false},
        {"software asked for by name is SDL's own choice then", "", "software", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        testing::TempDirectory dev;
        const std::string devices = row.devices;
        // A name with a slash at its end becomes an empty directory, another name an empty file.
        // The temporary directory is made anew for each row, so no device carries over to the
        // next.
        if (devices.ends_with('/')) {
            std::filesystem::create_directories(dev.file(devices));
        } else if (!devices.empty()) {
            dev.write(devices, "");
        }
        EXPECT_EQ(prefersSoftwareRenderer(row.requested, dev.path()), row.software);
    }
}

}  // namespace
}  // namespace eng
