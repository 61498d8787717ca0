// The round in progress as it is saved: the shapes waiting in the tray and the occupied board
// cells, and their compact JSON text. The score travels beside it in the key-value store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SavedTrayPiece {
    // An index of the shape table; the piece's colour is not kept.
    std::int32_t shape = 0;
    // The tray slot, 0 to 2.
    std::int32_t slot = 0;

    bool operator==(const SavedTrayPiece&) const = default;
};

struct SavedCell {
    // A colour number, 1 to 6.
    std::int32_t color = 0;
    // Row 0 is the top row, column 0 the left column; both 0 to 7.
    std::int32_t row = 0;
    std::int32_t column = 0;

    bool operator==(const SavedCell&) const = default;
};

struct SavedRound {
    // In slot order; an empty slot has no entry.
    std::vector<SavedTrayPiece> blocks;
    // Row by row from the top, each row from the left.
    std::vector<SavedCell> boards;

    bool operator==(const SavedRound&) const = default;
};

// The compact JSON text of the round, entries in the order given: {"blocks":[{"indexBlock":S,
// "preIndex":P},...],"boards":[{"color":C,"row":R,"column":K},...]}, no trailing newline.
std::string serialiseSavedRound(const SavedRound& round);

// The round held by `text`, trusting nothing. Text that is not JSON, or whose root is not an
// object, gives one log line and an empty round. A half that is absent or not an array is left
// empty. Each entry that is not an object, holds a value that is not a 32-bit integer, breaks a
// limit above (a shape outside the shape table included) or takes a slot or a cell an earlier
// entry took is left out. A member missing from an entry reads as 0 and is checked like any
// other value. Every entry left out is logged with `source` (the file's path) and its index, up
// to eight an array; the rest are counted in one more line.
SavedRound parseSavedRound(std::string_view text, const std::string& source);
