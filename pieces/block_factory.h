// The generator: the process-wide owner of the shape and rotation tables, which builds every
// piece and deals shapes by the weight table of the player's score bracket.
#pragma once

#include <vector>

#include "pieces/weight_block_group.h"

class Block;

class BlockFactory {
  public:
    static BlockFactory& getInstance();

    // Replaces the groups by the table of the score's bracket and fills their running totals.
    void initWeightBlockGroup(int score);
    // A piece of a shape drawn by weight, in the given colour.
    Block* getNewBlockByWeight(int colorNumber);
    // A piece of the shape in the given colour, in the tray state; autoreleased.
    Block* getNewBlock(int shapeId, int colorNumber);

    // The weighted draw without the piece: draws r from 1 to the total weight and then an id
    // of the group r falls into.
    int drawShapeId() const;
    // The first group whose running total is at least r, or -1 when none is.
    int groupIndexForDraw(int r) const;

    const std::vector<WeightBlockGroup>& getGroups() const { return groups; }
    // The 25 values of a shape; shape 0 for an id outside the table, with a log line.
    const int* getShapeData(int shapeId) const;
    // The shape a counter-clockwise quarter turn gives; the id itself when it is not in the
    // table, with a log line.
    int getRotatedShape(int shapeId) const;

  private:
    BlockFactory() = default;

    std::vector<WeightBlockGroup> groups;
};
