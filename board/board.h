// The board: the grid of placed cells, the single source of truth for occupancy, and its
// geometry on screen (each cell's centre and square, and which cell a point falls in).
#pragma once

#include <algorithm>

#include "board/cell_mapping.h"
#include "board/map_pos.h"
#include "engine/core/geometry.h"

class Block;
class UBlock;

class Board {
  public:
    // The grid arrays are 10 x 10; only rows and columns 0 to size() - 1 are in play.
    static constexpr int MAP_SIZE = 10;
    using Grid = UBlock* [MAP_SIZE][MAP_SIZE];

    // An empty board of `size` cells a side, `cellSize` units apart plus `frameWidth`, with no
    // geometry yet.
    void setUp(int size, int cellSize, int frameWidth);
    // Lays the board out around `center`.
    void computeGeometry(eng::Vec2 center);

    int size() const { return size_; }
    int cellSize() const { return cellSize_; }
    int frameWidth() const { return frameWidth_; }
    // The rows and columns in play, never beyond the arrays.
    int sizeInPlay() const { return std::min(size_, MAP_SIZE); }
    bool contains(MapPos cell) const {
        return cell.row >= 0 && cell.row < size_ && cell.column >= 0 && cell.column < size_;
    }

    // A cell stored at (row, column) carries row and column itself.
    UBlock* cell(int row, int column) const { return cells_[row][column]; }
    void setCell(int row, int column, UBlock* cell) { cells_[row][column] = cell; }
    const Grid& cells() const { return cells_; }
    eng::Vec2 centre(int row, int column) const { return centres_[row][column]; }
    const eng::Rect& cellRect(int row, int column) const { return rects_[row][column]; }

    // The mapping from world points to cells: the left and top edges of cell (0, 0) and the pitch.
    CellMapping mapping() const;
    MapPos cellAt(eng::Vec2 position) const { return mapping().cellAt(position); }
    // Left and bottom of cell (7, 0), right and top of cell (0, 7).
    eng::Rect bounds() const;

    bool rowIsFull(int row) const;
    bool columnIsFull(int column) const;
    // Full rows plus full columns of the grid, counted on the same board.
    int countFullLines() const;
    // The scratch copy: the grid with the piece's cells laid over it, its anchor over `anchor`;
    // cells off the board are left out. A null piece leaves the copy as the grid. Never drawn,
    // and written before every read, so a search that only reads the board may lay its tries.
    const Grid& withPieceOver(const Block* piece, MapPos anchor) const;
    const Grid& scratch() const { return copy_; }
    // The full lines the grid would have with the piece laid over it (on the scratch copy).
    int countFullLinesWith(const Block* piece, MapPos anchor) const;

    // Takes every cell off the board and out of the node tree.
    void removeAllCells();

  private:
    int size_ = 0;
    int cellSize_ = 0;
    int frameWidth_ = 0;
    Grid cells_ = {};
    mutable Grid copy_ = {};
    eng::Vec2 centres_[MAP_SIZE][MAP_SIZE] = {};
    eng::Rect rects_[MAP_SIZE][MAP_SIZE] = {};
};
