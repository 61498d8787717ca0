/*
 * Checks how a piece places its cells on a five by five grid, turns, and passes state, scale,
 * tint, opacity and actions on to them. Pieces mostly come from the factory, and the expected
 * slots from the shape and turn tables. Two views of the grid are compared: which slots are
 * filled, and which cell object fills each one, so a turn can be checked both for its shape and
 * for moving the same cells. The blink test also needs a running scene, since its actions advance
 * with the director's frames.
 */
#include "pieces/block.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "pieces/block_factory.h"
#include "pieces/shape_table.h"
#include "pieces/u_block.h"
#include "tests/pieces/piece_fixture.h"

namespace {

using Slot = std::pair<int, int>;

// Helpers that list slots as (row, column), with row 0 at the top and row 4 at the bottom.
class Piece : public testing_support::EngineTest {
  protected:
    static Block* build(int shapeId, int colorNumber = 3) {
        return BlockFactory::getInstance().getNewBlock(shapeId, colorNumber);
    }

    // Lists slots row by row from the top, left to right, the same order as tableSlots, so the two
    // vectors can be compared directly.
    static std::vector<Slot> occupiedSlots(const Block* piece) {
        std::vector<Slot> slots;
        for (int r = 0; r < Block::MATRIX_SIZE; ++r) {
            for (int c = 0; c < Block::MATRIX_SIZE; ++c) {
                if (piece->getCell(r, c)) {
                    slots.push_back({r, c});
                }
            }
        }
        return slots;
    }

    // Reads the expected slots straight from the shape table without a range check, so shapeId
    // must be a valid id.
    static std::vector<Slot> tableSlots(int shapeId) {
        std::vector<Slot> slots;
        for (int slot = 0; slot < shapes::SLOT_COUNT; ++slot) {
            if (shapes::shapeData[shapeId][slot] > 0) {
                slots.push_back({slot / 5, slot % 5});
            }
        }
        return slots;
    }

    // Every cell records its own slot, sits where the layout rule puts that slot, is drawn in
    // the order of its row, and colorData holds the colour exactly where cells are.
    static void expectConsistent(const Block* piece) {
        // Taken from the piece, so the check also holds for a spacing other than the default.
        const float d = piece->getDistance();
        for (int r = 0; r < Block::MATRIX_SIZE; ++r) {
            for (int c = 0; c < Block::MATRIX_SIZE; ++c) {
                const UBlock* cell = piece->getCell(r, c);
                const int data = piece->getColorData()[std::size_t(r * 5 + c)];
                if (!cell) {
                    EXPECT_EQ(data, 0) << "empty slot (" << r << ", " << c << ")";
                    continue;
                }
                EXPECT_EQ(cell->row, r);
                EXPECT_EQ(cell->column, c);
                // Column 2 lies at x = 0 and row 4 at y = 0. With a distance of 114, slot (2, 1)
                // sits at (-114, 228).
                EXPECT_EQ(cell->position(), eng::Vec2(d * float(c - 2), d * float(4 - r)));
                EXPECT_EQ(cell->localZOrder(), r);
                EXPECT_EQ(data, piece->getBlockColor()) << "slot (" << r << ", " << c << ")";
            }
        }
    }
};

// Positions are listed in the order of occupiedSlots, top row first.
struct LayoutCase {
    int shapeId;
    std::vector<eng::Vec2> positions;
};

TEST_F(Piece, CellsSitByTheLayoutRule) {
    // The default distance is 114. Shape 29 is a full column, so its top cell, four rows above the
    // bottom, sits at 4 * 114 = 456.
    const LayoutCase cases[] = {
        {0, {{0, 0}}},
        {28, {{-228, 0}, {-114, 0}, {0, 0}, {114, 0}, {228, 0}}},
        {29, {{0, 456}, {0, 342}, {0, 228}, {0, 114}, {0, 0}}},
        {35, {{-114, 114}, {0, 0}}},
    };
    for (const LayoutCase& c : cases) {
        Block* piece = build(c.shapeId);
        std::vector<eng::Vec2> positions;
        for (auto [r, col] : occupiedSlots(piece)) {
            positions.push_back(piece->getCell(r, col)->position());
        }
        EXPECT_EQ(positions, c.positions) << "shape " << c.shapeId;
    }
}

TEST_F(Piece, DistanceMovesEveryCell) {
    Block* piece = build(34);
    piece->setDistance(120);
    // Slot (2, 1) is one column left of the middle and two rows above the bottom: (-1 * 120, 2 *
    // 120).
    EXPECT_EQ(piece->getCell(2, 1)->position(), eng::Vec2(-120, 240));
    EXPECT_EQ(piece->getCell(4, 3)->position(), eng::Vec2(120, 0));
}

// columns is the width of the shape: 1 for the upright bar 29 although it has five cells.
struct CountCase {
    int shapeId;
    int columns;
    int cells;
};

TEST_F(Piece, WidthAndCellCount) {
    const CountCase cases[] = {
        {0, 1, 1}, {2, 2, 2}, {28, 5, 5}, {29, 1, 5}, {34, 3, 9}, {35, 2, 2}, {27, 4, 4},
    };
    for (const CountCase& c : cases) {
        Block* piece = build(c.shapeId);
        EXPECT_EQ(piece->getColumnCount(), c.columns) << "shape " << c.shapeId;
        EXPECT_EQ(piece->getBlockCount(), c.cells) << "shape " << c.shapeId;
    }
}

TEST_F(Piece, ShapeDataValuesAboveZeroBecomeCellsOfThatColour) {
    // Slots 12, 20 and 24 are (2, 2), (4, 0) and (4, 4). Slot 0 holds a negative value and slot 4
    // a zero, and neither makes a cell.
    std::array<int, 25> data = {};
    data[0] = -1;
    data[4] = 0;
    data[12] = 2;
    data[24] = 6;
    data[20] = 1;
    Block* piece = Block::create();
    piece->initWithData(data.data());
    EXPECT_EQ(piece->getBlockCount(), 3);
    EXPECT_EQ(piece->getCell(0, 0), nullptr);
    EXPECT_EQ(piece->getCell(2, 2)->getColor(), 2);
    EXPECT_EQ(piece->getCell(4, 4)->getColor(), 6);
    EXPECT_EQ(piece->getColorData()[0], -1) << "empty slots keep their value";
    EXPECT_EQ(piece->getColorData()[20], 1);

    // Building again replaces the cells instead of adding to them.
    piece->initWithData(shapes::shapeData[9]);
    EXPECT_EQ(piece->getBlockCount(), 4);
    // Shape 9 has four cells. The child count shows that the three earlier cells also left the
    // node tree, not just the grid.
    EXPECT_EQ(piece->childCount(), 4u);
}

TEST_F(Piece, TurningShapeOneAndBack) {
    // The upright pair becomes a flat pair that again rests on the bottom row. The slots come from
    // the table's placement of shape 2; a plain turn of the grid would leave the pair in the
    // middle row.
    Block* piece = build(1);
    piece->rotate();
    EXPECT_EQ(piece->getShapeId(), 2);
    EXPECT_EQ(occupiedSlots(piece), (std::vector<Slot>{{4, 1}, {4, 2}}));
    piece->rotate();
    EXPECT_EQ(piece->getShapeId(), 1);
    EXPECT_EQ(occupiedSlots(piece), (std::vector<Slot>{{3, 2}, {4, 2}}));
}

TEST_F(Piece, TurnsFollowTheTurnTableWithConsistentCells) {
    for (int id = 0; id < shapes::SHAPE_COUNT; ++id) {
        SCOPED_TRACE("shape " + std::to_string(id));
        // Colours cycle through 1 to 6: shape 5 gets 6 and shape 6 gets 1 again.
        Block* piece = build(id, 1 + id % 6);
        for (int turn = 1; turn <= 4; ++turn) {
            // Read before the turn, because rotate changes the shape id.
            const int expected = shapes::rotateTable[piece->getShapeId()];
            piece->rotate();
            EXPECT_EQ(piece->getShapeId(), expected);
            EXPECT_EQ(occupiedSlots(piece), tableSlots(expected));
            expectConsistent(piece);
        }
    }
}

// Where a cell object sits, by the cell itself.
std::map<const UBlock*, Slot> slotsByCell(const Block* piece) {
    // Keyed by the cell object, so two equal maps mean that the same objects sit in the same
    // slots, which a comparison of filled slots cannot tell.
    std::map<const UBlock*, Slot> slots;
    for (int r = 0; r < Block::MATRIX_SIZE; ++r) {
        for (int c = 0; c < Block::MATRIX_SIZE; ++c) {
            if (const UBlock* cell = piece->getCell(r, c)) {
                slots[cell] = {r, c};
            }
        }
    }
    return slots;
}

// Four quarter turns bring every cell object back to its first slot. Shape 36 is the exception:
// its table placement is no turn of it, so each turn moves its five cells one step along a
// five-slot cycle, and they return only after twenty turns.
TEST_F(Piece, FourTurnsBringEveryCellBack) {
    auto turn = [](Block* piece, int times) {
        for (int i = 0; i < times; ++i) {
            piece->rotate();
        }
    };
    for (int id = 0; id < shapes::SHAPE_COUNT; ++id) {
        SCOPED_TRACE("shape " + std::to_string(id));
        Block* piece = build(id);
        // Recorded before the first turn, as the reference for both comparisons.
        const auto first = slotsByCell(piece);
        turn(piece, 4);
        if (id != 36) {
            EXPECT_EQ(slotsByCell(piece), first);
            continue;
        }
        // Four steps on a cycle of five leave each cell one step short of its start. The sixteen
        // more below make twenty, four full rounds.
        EXPECT_NE(slotsByCell(piece), first);
        turn(piece, 16);
        EXPECT_EQ(slotsByCell(piece), first) << "after twenty turns";
    }
}

TEST_F(Piece, TurningKeepsEachCellsStateScaleAndColour) {
    Block* piece = build(10, 4);
    // Set on the piece before the turn. A turn that swapped in new cells without copying these
    // values would lose them.
    piece->setState(BLOCK_STATE_LIFTED);
    piece->setUScale(0.5f);
    piece->rotate();
    for (auto [cell, slot] : slotsByCell(piece)) {
        EXPECT_EQ(cell->getState(), BLOCK_STATE_LIFTED);
        EXPECT_EQ(cell->scale(), 0.5f);
        EXPECT_EQ(cell->getColor(), 4);
    }
}

TEST_F(Piece, GreyTintComesAndGoes) {
    Block* piece = build(9);
    piece->setGray(true);
    EXPECT_TRUE(piece->getGray());
    for (auto [cell, slot] : slotsByCell(piece)) {
        EXPECT_EQ(cell->color(), (eng::Color3B{120, 120, 120}));
    }
    piece->setGray(false);
    EXPECT_FALSE(piece->getGray());
    // White is the neutral tint, so the face shows its own colours again.
    for (auto [cell, slot] : slotsByCell(piece)) {
        EXPECT_EQ(cell->color(), eng::Color3B::white());
    }
}

TEST_F(Piece, OpacityOfThePieceReachesItsCells) {
    Block* piece = build(0);
    piece->setOpacity(120);
    // displayedOpacity includes the parent's opacity, which is where the piece's value shows up.
    // The only cell of shape 0 lies in slot (4, 2).
    EXPECT_EQ(piece->getCell(4, 2)->displayedOpacity(), 120);
}

TEST_F(Piece, BlinkingFadesEachCellInAndOutEveryOnePointSixSeconds) {
    Block* piece = build(0);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(piece);
    eng::Director::shared().runWithScene(scene);
    // One frame gets the scene going before the blink starts, so the sample times below count from
    // the start of the blink.
    testing_support::runFrames(1);
    UBlock* cell = piece->getCell(4, 2);
    piece->playBlinkBlockActions();
    // The cell turns invisible at once, before any frame has run.
    EXPECT_EQ(cell->opacity(), 0);
    // Each fade takes 0.8 s, so the cell is fully shown at 0.8 and 2.4 s and gone again at 1.6 and
    // 3.2 s.
    const std::pair<float, int> samples[] = {{0.8f, 255}, {1.6f, 0}, {2.4f, 255}, {3.2f, 0}};
    float elapsed = 0;
    for (auto [at, opacity] : samples) {
        // Runs only the time since the last sample, 48 frames for each fade.
        testing_support::runSeconds(at - elapsed);
        elapsed = at;
        // The tolerance is less than one frame of a linear fade, which changes the opacity by 255
        // / 48, about 5.
        EXPECT_NEAR(cell->opacity(), opacity, 2) << "at " << at << " s";
    }
    piece->stopAllBlockActions();
    // Read after stopping, near the bottom of a fade. A blink still running would brighten the
    // cell clearly in the 0.4 s that follow.
    const int stopped = cell->opacity();
    testing_support::runSeconds(0.4f);
    EXPECT_EQ(cell->opacity(), stopped) << "stopped actions change nothing";
}

TEST_F(Piece, UnknownShapeIdsBuildTheSingleCell) {
    // -1 and 37 lie just outside the valid ids 0 to 36.
    for (int id : {-1, 37, 1000}) {
        // A new capture for each id, opened before the build, so each id must log its own message.
        eng::LogCapture log;
        Block* piece = BlockFactory::getInstance().getNewBlock(id, 2);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getShapeId(), 0);
        EXPECT_EQ(piece->getBlockCount(), 1);
        EXPECT_TRUE(log.contains("not in the table")) << id;
    }
}

}  // namespace
