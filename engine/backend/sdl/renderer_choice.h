// Which of SDL's renderers the desktop window draws with. On a machine without a graphics
// device, OpenGL is a software rasteriser (Mesa's llvmpipe) whose compiler and buffers take some
// 80 MB of resident memory before the game draws a thing; SDL's own software renderer draws the
// game's quads for a small part of that.
#pragma once

#include <string>

namespace eng {

// True when no renderer was asked for by name (SDL_RENDER_DRIVER, which SDL then obeys itself)
// and the system shows no graphics device under `deviceRoot`: on Linux a DRM node in dri/
// (Mesa's and NVIDIA's drivers), nvidia0 or dxg (WSL). Elsewhere false: the operating system
// always offers an accelerated renderer.
bool prefersSoftwareRenderer(const char* requestedDriver, const std::string& deviceRoot = "/dev");

}  // namespace eng
