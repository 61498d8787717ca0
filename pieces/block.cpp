/*
 * Keeps a piece's cells as child nodes and mirrors them in a 5 x 5 matrix of pointers, where null
 * is an empty slot. initWithData() fills the matrix; until it has run, the setters and counters
 * find no cells to work on. The setters pass a colour, state, shadow, spacing or tint on to the
 * occupied slots. rotate() creates no cells but moves the existing ones to other slots, so the
 * matrix, each cell's own row and column, its position and colorData have to change together.
 */
#include "pieces/block.h"

#include <vector>

#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "pieces/block_factory.h"
#include "pieces/u_block.h"

namespace {

constexpr eng::Color3B GREY_TINT{120, 120, 120};

}  // namespace

Block* Block::create() {
    return eng::createObject<Block>();
}

bool Block::init() {
    if (!Node::init()) {
        return false;
    }
    for (auto& row : cells) {
        for (UBlock*& cell : row) {
            cell = nullptr;
        }
    }
    isGray = false;
    setCascadeOpacityEnabled(true);
    return true;
}

// Works from the cell's own row and column, which must be set first. Rows count downwards while y
// grows upwards, hence the reversed row difference: at spacing 114, slot (3, 1) lands at (-114,
// 114).
void Block::placeCell(UBlock* cell) const {
    cell->setPosition(eng::Vec2(distance * float(cell->column - ANCHOR_COLUMN),
                                distance * float(ANCHOR_ROW - cell->row)));
}

// Needs 25 readable values. A rebuild also returns the spacing to BUILT_DISTANCE, but leaves
// shapeId and blockColor to the caller.
void Block::initWithData(const int* data) {
    distance = BUILT_DISTANCE;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        colorData[std::size_t(slot)] = data[slot];
    }
    for (int r = 0; r < MATRIX_SIZE; ++r) {
        for (int c = 0; c < MATRIX_SIZE; ++c) {
            if (cells[r][c]) {
                cells[r][c]->removeFromParent();
                cells[r][c] = nullptr;
            }
            const int value = data[r * MATRIX_SIZE + c];
            if (value <= 0) {
                continue;
            }
            UBlock* cell = UBlock::create();
            cell->initWithColor(value);
            cell->row = r;
            cell->column = c;
            placeCell(cell);
            addChild(cell, r);
            cells[r][c] = cell;
        }
    }
    for (int r = 0; r < MATRIX_SIZE; ++r) {
        for (int c = 0; c < MATRIX_SIZE; ++c) {
            if (cells[r][c]) {
                // Occupied slots take the colour their cell reports; empty ones keep the value
                // copied from the data.
                colorData[std::size_t(r * MATRIX_SIZE + c)] = cells[r][c]->getColor();
            }
        }
    }
    setShowBlockShadow(true);
}

// Each cell falls back to BLOCK_STATE_NORMAL on a new colour, so call setState() after this, not
// before.
void Block::setBlockColor(int colorNumber) {
    blockColor = colorNumber;
    for (auto& row : cells) {
        for (UBlock* cell : row) {
            if (cell) {
                cell->setBlockColor(colorNumber);
            }
        }
    }
}

void Block::setState(BLOCK_STATE state) {
    for (auto& row : cells) {
        for (UBlock* cell : row) {
            if (cell) {
                cell->setState(state);
            }
        }
    }
}

void Block::setShowBlockShadow(bool shown) {
    for (auto& row : cells) {
        for (UBlock* cell : row) {
            if (cell) {
                cell->setShowBlockShadow(shown);
            }
        }
    }
}

void Block::setDistance(float spacing) {
    distance = spacing;
    for (auto& row : cells) {
        for (UBlock* cell : row) {
            if (cell) {
                placeCell(cell);
            }
        }
    }
}

void Block::setUScale(float scale) {
    for (auto& row : cells) {
        for (UBlock* cell : row) {
            if (cell) {
                cell->setScale(scale);
            }
        }
    }
}

void Block::setGray(bool gray) {
    isGray = gray;
    for (auto& row : cells) {
        for (UBlock* cell : row) {
            if (cell) {
                cell->setColor(gray ? GREY_TINT : eng::Color3B::white());
            }
        }
    }
}

void Block::playBlinkBlockActions() {
    for (auto& row : cells) {
        for (UBlock* cell : row) {
            if (cell) {
                // Starts from invisible so that the first fade-in shows; one blink then lasts 1.6
                // seconds.
                cell->setOpacity(0);
                cell->runAction(
                    eng::repeatForever(eng::sequence({eng::fadeIn(0.8f), eng::fadeOut(0.8f)})));
            }
        }
    }
}

void Block::stopAllBlockActions() {
    for (auto& row : cells) {
        for (UBlock* cell : row) {
            if (cell) {
                cell->stopAllActions();
            }
        }
    }
}

int Block::getColumnCount() const {
    int columns = 0;
    for (int c = 0; c < MATRIX_SIZE; ++c) {
        for (int r = 0; r < MATRIX_SIZE; ++r) {
            if (cells[r][c]) {
                ++columns;
                // One cell is enough to count the column, so cells in columns 1, 1 and 3 give 2.
                break;
            }
        }
    }
    return columns;
}

int Block::getBlockCount() const {
    int count = 0;
    for (const auto& row : cells) {
        for (const UBlock* cell : row) {
            count += cell ? 1 : 0;
        }
    }
    return count;
}

void Block::rotate() {
    BlockFactory& factory = BlockFactory::getInstance();
    const int turnedShape = factory.getRotatedShape(shapeId);
    // Only the slots of the turned shape are needed, and the shape table holds exactly the
    // slots a template piece of it would have.
    const int* templateData = factory.getShapeData(turnedShape);
    std::vector<int> templateSlots;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (templateData[slot] > 0) {
            templateSlots.push_back(slot);
        }
    }
    // Checked before anything changes, so a refused turn leaves the piece as it was; equal counts
    // also keep the index k below within templateSlots.
    if (int(templateSlots.size()) != getBlockCount()) {
        eng::logf("Block: shape %d has %d cells but its turn, shape %d, has %d; not turned",
                  shapeId, getBlockCount(), turnedShape, int(templateSlots.size()));
        return;
    }
    shapeId = turnedShape;

    // The quarter turn moves slot (r, c) to (4 - c, r).
    UBlock* turned[MATRIX_SIZE][MATRIX_SIZE] = {};
    for (int r = 0; r < MATRIX_SIZE; ++r) {
        for (int c = 0; c < MATRIX_SIZE; ++c) {
            if (UBlock* cell = cells[r][c]) {
                // The top right slot (0, 4) goes to the top left (0, 0), and the anchor (4, 2) to
                // (2, 4).
                turned[MATRIX_SIZE - 1 - c][r] = cell;
            }
        }
    }
    // The k-th cell in row-major order of the turned slots lands on the k-th slot of the table's
    // placement, which re-anchors the piece on its bottom row.
    for (auto& row : cells) {
        for (UBlock*& cell : row) {
            cell = nullptr;
        }
    }
    std::size_t k = 0;
    for (int r = 0; r < MATRIX_SIZE; ++r) {
        for (int c = 0; c < MATRIX_SIZE; ++c) {
            if (UBlock* cell = turned[r][c]) {
                // A slot number unpacks by rows of five: 17 is row 3, column 2.
                const int slot = templateSlots[k++];
                cell->row = slot / MATRIX_SIZE;
                cell->column = slot % MATRIX_SIZE;
                cells[cell->row][cell->column] = cell;
            }
        }
    }
    // Visits empty slots too, so that colorData drops to 0 where a cell has left; the current
    // spacing is kept.
    for (int r = 0; r < MATRIX_SIZE; ++r) {
        for (int c = 0; c < MATRIX_SIZE; ++c) {
            UBlock* cell = cells[r][c];
            if (cell) {
                placeCell(cell);
                cell->setLocalZOrder(r);
            }
            colorData[std::size_t(r * MATRIX_SIZE + c)] = cell ? cell->getColor() : 0;
        }
    }
}
