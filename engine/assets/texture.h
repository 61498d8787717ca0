// A texture: an image known by its resource path, with its size in pixels. The pixels are kept
// only where a backend decoded them (the drawing backends); the headless game needs the size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace eng {

class Texture : public Ref {
  public:
    bool init(std::string path, int width, int height) {
        path_ = std::move(path);
        width_ = width;
        height_ = height;
        return width > 0 && height > 0;
    }
    static Texture* create(std::string path, int width, int height) {
        return createObject<Texture>(std::move(path), width, height);
    }

    const std::string& path() const { return path_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // RGBA, 8 bits a channel, rows top first; empty when not decoded.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void setPixels(std::vector<std::uint8_t> rgba) { pixels_ = std::move(rgba); }

  private:
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace eng
