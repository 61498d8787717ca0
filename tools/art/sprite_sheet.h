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
// widest, then by name, each row as tall as its first picture. Returns the height used.
int packShelves(std::vector<PackedFrame>& frames, int width);

}  // namespace art
