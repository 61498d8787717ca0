// A sprite sheet: named pictures packed into one image, with the JSON file that names each
// picture's rectangle ({"image": ..., "frames": {name: {x, y, w, h}}}), as the game loads it.
#pragma once

#include <string>
#include <vector>

#include "tools/art/canvas.h"

namespace art {

inline constexpr int SHEET_MAX_SIDE = 2048;
// Free pixels between neighbouring pictures and along the sheet's edges, so that filtering at a
// picture's border never reads its neighbour.
inline constexpr int SHEET_PADDING = 2;
// Every picture's corner and the sheet's sides are a multiple of this. A window at half the
// design's size shows the sheet shrunk to half, and SDL cuts a picture's rectangle there to
// whole texels: a picture starting on an odd texel would be drawn half a pixel off.
inline constexpr int SHEET_ALIGNMENT = 2;

struct PackedFrame {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class SpriteSheet {
  public:
    void add(std::string name, Canvas picture);
    std::size_t size() const { return pictures_.size(); }

    // Packs the pictures and writes `<folder>/<stem>.png` and `<folder>/<sheetFile>`. False,
    // with a line on standard error, when they do not fit in SHEET_MAX_SIDE or cannot be written.
    bool write(const std::string& folder, const std::string& stem, const std::string& sheetFile);

  private:
    struct Entry {
        std::string name;
        Canvas picture;
    };
    std::vector<Entry> pictures_;
};

// Shelf packing of rectangles (given as frames with a size) inside `width`: tallest first, then
// widest, then by name, each row as tall as its first picture, every corner on a multiple of
// SHEET_ALIGNMENT. Returns the height used, a multiple of SHEET_ALIGNMENT too.
int packShelves(std::vector<PackedFrame>& frames, int width);

}  // namespace art
