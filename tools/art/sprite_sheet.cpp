/*
 * Gathers named pictures and turns them into one packed PNG with a JSON index of their rectangles.
 * Added pictures wait in pictures_ until write makes a frame for each, tries packShelves at a
 * range of widths, and packs once more at the best one before painting. The image is saved first,
 * so a failed PNG leaves the JSON file untouched.
 */
#include "tools/art/sprite_sheet.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>

#include "tools/art/image_files.h"

namespace art {

namespace {

// Rounds up by integer division: with an alignment of 2, 7 becomes 8 and 8 stays 8.
int aligned(int texels) {
    return (texels + SHEET_ALIGNMENT - 1) / SHEET_ALIGNMENT * SHEET_ALIGNMENT;
}

}  // namespace

int packShelves(std::vector<PackedFrame>& frames, int width) {
    std::sort(frames.begin(), frames.end(), [](const PackedFrame& a, const PackedFrame& b) {
        if (a.height != b.height) {
            return a.height > b.height;
        }
        if (a.width != b.width) {
            return a.width > b.width;
        }
        // The name settles ties in size, so with distinct names the layout does not depend on the
        // order of adding.
        return a.name < b.name;
    });
    const int start = aligned(SHEET_PADDING);
    int x = start;
    int y = start;
    int rowHeight = 0;
    for (PackedFrame& frame : frames) {
        // The test on x keeps a picture too wide for an empty row from opening yet another row.
        // Nothing else checks the width, so the caller must pass one that holds the widest picture
        // with padding on both sides.
        if (x + frame.width + SHEET_PADDING > width && x > start) {
            y = aligned(y + rowHeight + SHEET_PADDING);
            x = start;
            rowHeight = 0;
        }
        frame.x = x;
        frame.y = y;
        x = aligned(x + frame.width + SHEET_PADDING);
        rowHeight = std::max(rowHeight, frame.height);
    }
    return aligned(y + rowHeight + SHEET_PADDING);
}

void SpriteSheet::add(std::string name, Canvas picture) {
    pictures_.push_back(Entry{std::move(name), std::move(picture)});
}

bool SpriteSheet::write(const std::string& folder, const std::string& stem,
                        const std::string& sheetFile) {
    std::vector<PackedFrame> frames;
    int widest = 0;
    for (const Entry& entry : pictures_) {
        frames.push_back(
            PackedFrame{entry.name, 0, 0, entry.picture.width(), entry.picture.height()});
        widest = std::max(widest, entry.picture.width() + 2 * SHEET_PADDING);
    }
    // The squarest sheet within the side limit: the shortest longer side, then the least area.
    int bestWidth = 0;
    int bestSide = std::numeric_limits<int>::max();
    long bestArea = std::numeric_limits<long>::max();
    // Steps of 16 from an aligned start keep every width a multiple of SHEET_ALIGNMENT. Each trial
    // packs a copy, since packShelves reorders and places the frames it is given.
    for (int width = aligned(std::max(64, widest)); width <= SHEET_MAX_SIDE; width += 16) {
        std::vector<PackedFrame> trial = frames;
        int height = packShelves(trial, width);
        int side = std::max(width, height);
        long area = long(width) * height;
        if (height <= SHEET_MAX_SIDE &&
            (side < bestSide || (side == bestSide && area < bestArea))) {
            bestSide = side;
            bestArea = area;
            bestWidth = width;
        }
    }
    if (bestWidth == 0) {
        std::fprintf(stderr, "%s: the pictures do not fit in %d x %d\n", sheetFile.c_str(),
                     SHEET_MAX_SIDE, SHEET_MAX_SIDE);
        return false;
    }
    int height = packShelves(frames, bestWidth);

    // Packing has reordered the frames, so each finds its picture again by name; names must
    // therefore be unique.
    std::map<std::string, const Canvas*> byName;
    for (const Entry& entry : pictures_) {
        byName[entry.name] = &entry.picture;
    }
    Canvas sheet(bestWidth, height);
    for (const PackedFrame& frame : frames) {
        sheet.paint(*byName[frame.name], frame.x, frame.y);
    }
    std::string imageFile = stem + ".png";
    if (!writePng(sheet, folder + "/" + imageFile)) {
        return false;
    }

    std::sort(frames.begin(), frames.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    std::string path = folder + "/" + sheetFile;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "{\n  \"image\": \"" << imageFile << "\",\n  \"frames\": {\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const PackedFrame& frame = frames[i];
        out << "    \"" << frame.name << "\": {\"x\": " << frame.x << ", \"y\": " << frame.y
            << ", \"w\": " << frame.width << ", \"h\": " << frame.height << "}"
            << (i + 1 < frames.size() ? ",\n" : "\n");
    }
    out << "  }\n}\n";
    // Closing flushes the buffered text, so that a late write error also shows in the test below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace art
