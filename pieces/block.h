// A piece: up to 25 cells of one colour on a 5 x 5 matrix, row 0 at the top. The node's origin is
// the centre of matrix slot (4, 2), the middle of the bottom row, which is the anchor that
// placement puts over a board cell.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/geometry.h"
#include "engine/scene/node.h"
#include "pieces/block_state.h"

class UBlock;

class Block : public eng::Node {
  public:
    static constexpr int MATRIX_SIZE = 5;
    static constexpr int SLOT_COUNT = MATRIX_SIZE * MATRIX_SIZE;
    static constexpr float BUILT_DISTANCE = 114;
    // The matrix slot at the node's origin.
    static constexpr int ANCHOR_ROW = 4;
    static constexpr int ANCHOR_COLUMN = 2;

    static Block* create();
    bool init() override;

    // (Re)builds the cells from 25 values of shape data: a value above 0 is a cell of that
    // colour number.
    void initWithData(const int* data);
    void setBlockColor(int colorNumber);
    void setState(BLOCK_STATE state);
    void setShowBlockShadow(bool shown);
    // Spacing of neighbouring cell centres; every cell is placed again.
    void setDistance(float spacing);
    // The cells' own scale; the piece node's scale is separate.
    void setUScale(float scale);
    void setGray(bool gray);
    void playBlinkBlockActions();
    // Stops the cells' actions, not the piece node's.
    void stopAllBlockActions();
    // The number of matrix columns holding at least one cell: the piece's width.
    int getColumnCount() const;
    int getBlockCount() const;
    // A counter-clockwise quarter turn that keeps the cell objects and lands them on the slots
    // the shape table gives the turned shape.
    void rotate();

    // Null for an empty slot and for a slot outside the matrix.
    UBlock* getCell(int matrixRow, int matrixColumn) const {
        if (matrixRow < 0 || matrixRow >= MATRIX_SIZE || matrixColumn < 0 ||
            matrixColumn >= MATRIX_SIZE) {
            return nullptr;
        }
        return cells[matrixRow][matrixColumn];
    }
    const std::array<std::int32_t, SLOT_COUNT>& getColorData() const { return colorData; }
    int getShapeId() const { return shapeId; }
    void setShapeId(int id) { shapeId = id; }
    int getBlockColor() const { return blockColor; }
    bool getGray() const { return isGray; }
    float getDistance() const { return distance; }

    // Written by the tray and by rotate mode.
    std::int32_t trayIndex = 0;
    eng::Vec2 trayPosition;
    // Raised under the finger; set and cleared by the drag.
    bool isLifted = false;

  private:
    void placeCell(UBlock* cell) const;

    UBlock* cells[MATRIX_SIZE][MATRIX_SIZE] = {};
    float distance = 0;
    std::int32_t shapeId = 0;
    std::int32_t blockColor = 0;
    bool isGray = false;
    std::array<std::int32_t, SLOT_COUNT> colorData = {};
};
