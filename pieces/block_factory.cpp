/*
 * Picks the weight table for a score, draws shape ids from it and turns an id into a finished
 * piece. The loaded groups live in the one shared instance, so initWeightBlockGroup has to run
 * before the first weighted draw; until then a draw gives shape 0. A weighted piece passes from
 * drawShapeId to getNewBlock, which also serves callers that already know the shape.
 */
#include "pieces/block_factory.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "pieces/block.h"
#include "pieces/shape_table.h"
#include "pieces/weight_tables.h"

namespace {

bool isShapeId(int shapeId) {
    return shapeId >= 0 && shapeId < shapes::SHAPE_COUNT;
}

}  // namespace

BlockFactory& BlockFactory::getInstance() {
    static BlockFactory instance;
    return instance;
}

void BlockFactory::initWeightBlockGroup(int score) {
    const weights::Bracket* bracket = &weights::brackets[0];
    for (const weights::Bracket& candidate : weights::brackets) {
        // The bounds are inclusive: a score of 999 stays in the first table and 1000 moves to the
        // second. The last bracket ends at INT_MAX, so some bracket matches whatever the score.
        if (score <= candidate.maxScore) {
            bracket = &candidate;
            break;
        }
    }
    std::vector<WeightBlockGroup> loaded;
    int sum = 0;
    for (const weights::GroupRow& row : bracket->rows) {
        WeightBlockGroup group;
        group.weight = row.weight;
        // Only the counted ids are copied, because the unused slots hold 0, which is itself a
        // valid shape id.
        group.blockIds.assign(row.ids.ids.begin(), row.ids.ids.begin() + row.ids.count);
        sum += row.weight;
        // In the first table the weights 4, 3, 4, 1, 2, 4, 1, 1 give totals 4, 7, 11, 12, 14, 18,
        // 19, 20. A draw of 5, 6 or 7 then lands in the second group, 3 chances in 20.
        group.totalWeight = sum;
        loaded.push_back(std::move(group));
    }
    groups = std::move(loaded);
}

int BlockFactory::groupIndexForDraw(int r) const {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].totalWeight >= r) {
            return int(i);
        }
    }
    return -1;
}

int BlockFactory::drawShapeId() const {
    if (groups.empty()) {
        eng::logLine("BlockFactory: a shape was drawn before any weight table was loaded");
        return 0;
    }
    const int r = eng::randomInt(1, groups.back().totalWeight);
    const int index = groupIndexForDraw(r);
    if (index < 0) {
        return 0;
    }
    const std::vector<std::int32_t>& ids = groups[std::size_t(index)].blockIds;
    return ids[std::size_t(eng::randomInt(0, int(ids.size()) - 1))];
}

Block* BlockFactory::getNewBlockByWeight(int colorNumber) {
    return getNewBlock(drawShapeId(), colorNumber);
}

Block* BlockFactory::getNewBlock(int shapeId, int colorNumber) {
    if (!isShapeId(shapeId)) {
        eng::logf("BlockFactory: shape %d is not in the table; building shape 0", shapeId);
        shapeId = 0;
    }
    Block* block = Block::create();
    if (!block) {
        return nullptr;
    }
    int data[shapes::SLOT_COUNT];
    for (int slot = 0; slot < shapes::SLOT_COUNT; ++slot) {
        const int value = shapes::shapeData[shapeId][slot];
        data[slot] = value > 0 ? colorNumber : value;
    }
    block->initWithData(data);
    block->setShapeId(shapeId);
    block->setBlockColor(colorNumber);
    // The state is set last because a cell that takes a new colour falls back to
    // BLOCK_STATE_NORMAL.
    block->setState(BLOCK_STATE_TRAY);
    return block;
}

const int* BlockFactory::getShapeData(int shapeId) const {
    if (!isShapeId(shapeId)) {
        eng::logf("BlockFactory: shape %d is not in the table; using shape 0", shapeId);
        return shapes::shapeData[0];
    }
    return shapes::shapeData[shapeId];
}

int BlockFactory::getRotatedShape(int shapeId) const {
    if (!isShapeId(shapeId)) {
        eng::logf("BlockFactory: shape %d is not in the table and does not turn", shapeId);
        return shapeId;
    }
    return shapes::rotateTable[shapeId];
}
