// The board's grid and geometry: plain arithmetic on the board centre and the cell size, and the
// full-line tests that clearing, scoring, the hint and the line preview share.
#include "board/board.h"

#include "board/piece_anchor.h"
#include "pieces/block.h"
#include "pieces/u_block.h"

namespace {

using Grid = Board::Grid;

// A null pointer is an empty cell, so the first one settles the answer. `size` must not exceed the
// grid's dimensions, as the index is not checked here.
bool rowFull(const Grid& grid, int size, int row) {
    for (int c = 0; c < size; ++c) {
        if (!grid[row][c]) {
            return false;
        }
    }
    return true;
}

bool columnFull(const Grid& grid, int size, int column) {
    for (int r = 0; r < size; ++r) {
        if (!grid[r][column]) {
            return false;
        }
    }
    return true;
}

// Rows and columns are counted separately, so a cell where a full row crosses a full column serves
// both: two full rows and two full columns give 4.
int fullLines(const Grid& grid, int size) {
    int lines = 0;
    for (int i = 0; i < size; ++i) {
        lines += rowFull(grid, size, i) ? 1 : 0;
    }
    for (int i = 0; i < size; ++i) {
        lines += columnFull(grid, size, i) ? 1 : 0;
    }
    return lines;
}

}  // namespace

// Resets the whole storage, not just `size` rows. The cell pointers are dropped without detaching
// their nodes, so removeAllCells has to come first on a board that still holds cells. Centres and
// rects stay zero until computeGeometry runs.
void Board::setUp(int size, int cellSize, int frameWidth) {
    size_ = size;
    cellSize_ = cellSize;
    frameWidth_ = frameWidth;
    for (int r = 0; r < MAP_SIZE; ++r) {
        for (int c = 0; c < MAP_SIZE; ++c) {
            cells_[r][c] = nullptr;
            centres_[r][c] = eng::Vec2();
            rects_[r][c] = eng::Rect();
        }
    }
}

void Board::computeGeometry(eng::Vec2 center) {
    const float u = float(cellSize_);
    // 3.5 centres an 8-cell board; it stays fixed whatever the size.
    const float left = center.x - 3.5f * u;
    // Row 0 has the largest y and later rows go down. With a centre of (0, 0) and cells of 100,
    // cell (0, 0) is centred on (-350, 350) and its rect starts at (-400, 300).
    const float top = center.y + 3.5f * u;
    for (int r = 0; r < size_ && r < MAP_SIZE; ++r) {
        for (int c = 0; c < size_ && c < MAP_SIZE; ++c) {
            const eng::Vec2 centre(left + float(c * cellSize_), top - float(r * cellSize_));
            centres_[r][c] = centre;
            rects_[r][c] = eng::Rect(centre.x - 0.5f * u, centre.y - 0.5f * u, u, u);
        }
    }
}

CellMapping Board::mapping() const {
    // A rect's origin is its lower left corner, so adding one cell size gives the top edge of cell
    // (0, 0).
    return {rects_[0][0].origin.x, rects_[0][0].origin.y + float(cellSize_),
            float(cellSize_ + frameWidth_)};
}

eng::Rect Board::bounds() const {
    // The clamp keeps the index inside the arrays even for a size of zero or one above MAP_SIZE.
    const int last = std::clamp(size_ - 1, 0, MAP_SIZE - 1);
    const eng::Rect& bottomLeft = rects_[last][0];
    const eng::Rect& topRight = rects_[0][last];
    return eng::Rect(bottomLeft.minX(), bottomLeft.minY(), topRight.maxX() - bottomLeft.minX(),
                     topRight.maxY() - bottomLeft.minY());
}

bool Board::rowIsFull(int row) const {
    return rowFull(cells_, sizeInPlay(), row);
}

bool Board::columnIsFull(int column) const {
    return columnFull(cells_, sizeInPlay(), column);
}

int Board::countFullLines() const {
    return fullLines(cells_, sizeInPlay());
}

// The result refers to the shared `copy_`, which the next call overwrites; `cells_` itself is left
// alone.
const Board::Grid& Board::withPieceOver(const Block* piece, MapPos anchor) const {
    std::copy(&cells_[0][0], &cells_[0][0] + MAP_SIZE * MAP_SIZE, &copy_[0][0]);
    if (!piece) {
        return copy_;
    }
    const int size = sizeInPlay();
    for (int pr = 0; pr < Block::MATRIX_SIZE; ++pr) {
        for (int pc = 0; pc < Block::MATRIX_SIZE; ++pc) {
            UBlock* cell = piece->getCell(pr, pc);
            if (!cell) {
                continue;
            }
            const MapPos under = boardCellOf(anchor, pr, pc);
            // Callers test the placement first; a cell off the board is skipped rather than
            // written outside the grid.
            if (under.row >= 0 && under.row < size && under.column >= 0 && under.column < size) {
                copy_[under.row][under.column] = cell;
            }
        }
    }
    return copy_;
}

// Lines that were already full without the piece are counted too.
int Board::countFullLinesWith(const Block* piece, MapPos anchor) const {
    return fullLines(withPieceOver(piece, anchor), sizeInPlay());
}

void Board::removeAllCells() {
    for (auto& row : cells_) {
        for (UBlock*& cell : row) {
            if (cell) {
                cell->removeFromParent();
                cell = nullptr;
            }
        }
    }
}
