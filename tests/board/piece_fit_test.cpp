#include "board/piece_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "shell/game_scene.h"
#include "board/tutorial_steps.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::BoardRows;

// The placement test as canDropBlock once ran it, cell by cell, the bounds and the piece's
// transform read anew for each test: the yardstick the prepared test must match everywhere.
bool fitsCellByCell(const GameScene& scene, Block& piece, eng::Vec2 position) {
    const eng::Rect bounds = scene.getBoardBounds();
    const eng::AffineTransform toWorld = piece.nodeToWorldTransform();
    const eng::Size size = piece.contentSize();
    const eng::Vec2 pieceWorld = toWorld.apply(
        eng::Vec2(piece.anchorPoint().x * size.width, piece.anchorPoint().y * size.height));
    for (int pr = 0; pr < Block::MATRIX_SIZE; ++pr) {
        for (int pc = 0; pc < Block::MATRIX_SIZE; ++pc) {
            if (UBlock* cell = piece.getCell(pr, pc)) {
                const eng::Vec2 p = position + (toWorld.apply(cell->position()) - pieceWorld);
                if (p.y >= bounds.maxY() || p.y <= bounds.minY() || p.x <= bounds.minX() ||
                    p.x >= bounds.maxX()) {
                    return false;
                }
            }
        }
    }
    const MapPos anchor = scene.convertToMapPosition(position);
    if (const TutorialStep* step = tutorialStepFor(scene.round().state())) {
        return anchor.row == step->targetRow && anchor.column == step->targetColumn;
    }
    for (int pr = 0; pr < Block::MATRIX_SIZE; ++pr) {
        for (int pc = 0; pc < Block::MATRIX_SIZE; ++pc) {
            if (UBlock* cell = piece.getCell(pr, pc)) {
                const int r = anchor.row + cell->row - 4, c = anchor.column + cell->column - 2;
                if (r < 0 || r >= scene.board().size() || c < 0 || c >= scene.board().size() ||
                    scene.board().cell(r, c)) {
                    return false;
                }
            }
        }
    }
    return true;
}

class PieceFitTest : public testing_support::GameTest {
  protected:
    // Every cell centre, each cell's edges and corners, and points around and far off the board.
    std::vector<eng::Vec2> positions(std::mt19937& random) const {
        std::vector<eng::Vec2> points;
        const float half = float(scene->board().cellSize()) / 2;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const eng::Vec2 centre = this->centre(r, c);
                points.push_back(centre);
                points.push_back(centre + eng::Vec2(half, 0));
                points.push_back(centre + eng::Vec2(0, -half));
                points.push_back(centre + eng::Vec2(-half, half));
            }
        }
        const eng::Rect bounds = scene->getBoardBounds();
        std::uniform_real_distribution<float> x(bounds.minX() - 700, bounds.maxX() + 700);
        std::uniform_real_distribution<float> y(bounds.minY() - 700, bounds.maxY() + 700);
        for (int i = 0; i < 64; ++i) {
            points.emplace_back(x(random), y(random));
        }
        return points;
    }

    void randomBoard(std::mt19937& random) {
        const int filled = std::uniform_int_distribution<int>(0, 100)(random);
        BoardRows rows(8, std::string(8, '0'));
        for (std::string& row : rows) {
            for (char& cell : row) {
                if (std::uniform_int_distribution<int>(0, 99)(random) < filled) {
                    cell = char('1' + std::uniform_int_distribution<int>(0, 5)(random));
                }
            }
        }
        setBoard(rows);
    }
};

// Random boards, shapes, quarter turns, piece scales and rotations, round states and points:
// the prepared test and canDropBlock answer as the cell-by-cell rule does at every one.
TEST_F(PieceFitTest, AnswersAsTheCellByCellRuleOnRandomBoardsPiecesAndPoints) {
    constexpr std::uint32_t seed = 20261226;
    std::mt19937 random(seed);
    const GameState states[] = {STATE_PLAYING,    STATE_PLAYING,    STATE_PLAYING,
                                STATE_TUTORIAL_1, STATE_TUTORIAL_2, STATE_TUTORIAL_3};
    const float scales[] = {1.0f, 1.0f, 0.4f, 0.95f, 1.37f};
    int fits = 0, refusals = 0;
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", trial " + std::to_string(trial));
        randomBoard(random);
        parts().round().setState(states[std::uniform_int_distribution<int>(0, 5)(random)]);
        Block* piece = putInTray(trial % 3, std::uniform_int_distribution<int>(0, 36)(random), 4);
        for (int turns = std::uniform_int_distribution<int>(0, 3)(random); turns > 0; --turns) {
            piece->rotate();
        }
        piece->setScale(scales[std::uniform_int_distribution<int>(0, 4)(random)]);
        if (trial % 5 == 0) {
            piece->setRotation(std::uniform_real_distribution<float>(-180, 180)(random));
        }
        const PieceFit fit(scene->board(), scene->round().state(), *piece);
        for (const eng::Vec2 position : positions(random)) {
            const bool expected = fitsCellByCell(*scene, *piece, position);
            ASSERT_EQ(fit.fitsAt(position), expected) << "shape " << piece->getShapeId() << " at ("
                                                      << position.x << ", " << position.y << ")";
            ASSERT_EQ(scene->canDropBlock(piece, position), expected);
            (expected ? fits : refusals) += 1;
        }
    }
    // Both answers came up often, so neither side of the test went unexercised.
    EXPECT_GT(fits, 1000);
    EXPECT_GT(refusals, 1000);
}

// Points and pieces no play produces: a NaN or infinite point, a piece scaled to the end of the
// range of floats and beyond, a cell at a NaN position; the prepared test still answers as the
// rule does, and so does the test of one position.
TEST_F(PieceFitTest, AnswersAsTheRuleForPointsAndPiecesBeyondPlay) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const eng::Vec2 points[] = {{nan, nan},   {nan, 964},   {492, nan},  {inf, 964},
                                {-inf, 964},  {492, inf},   {492, -inf}, {inf, -inf},
                                centre(3, 3), centre(0, 0), centre(7, 7)};
    const float scales[] = {1.0f, 1e30f, std::numeric_limits<float>::max(), inf, 0.0f};
    for (const GameState state : {STATE_PLAYING, STATE_TUTORIAL_1}) {
        parts().round().setState(state);
        for (const int shape : {0, 28, 34}) {
            for (const float scale : scales) {
                // Turned by 45 degrees, the largest scale gives some cells a NaN offset
                // (infinity minus infinity) beside finite ones.
                for (const float rotation : {0.0f, 45.0f}) {
                    Block* piece = putInTray(0, shape, 4);
                    piece->setScale(scale);
                    piece->setRotation(rotation);
                    const PieceFit fit(scene->board(), scene->round().state(), *piece);
                    for (const eng::Vec2 point : points) {
                        const bool expected = fitsCellByCell(*scene, *piece, point);
                        EXPECT_EQ(fit.fitsAt(point), expected)
                            << "state " << state << ", shape " << shape << ", scale " << scale
                            << ", rotation " << rotation << " at (" << point.x << ", " << point.y
                            << ")";
                        EXPECT_EQ(scene->canDropBlock(piece, point), expected)
                            << "one position: state " << state << ", shape " << shape << ", scale "
                            << scale << ", rotation " << rotation << " at (" << point.x << ", "
                            << point.y << ")";
                    }
                }
            }
        }
    }

    // A straight five, enlarged so that its end cells stick out of the board where the grid
    // still takes it, with its first cell at a NaN position: that cell never refuses, the
    // others still do.
    parts().round().setState(STATE_PLAYING);
    Block* bar = putInTray(0, 28, 4);
    bar->setScale(1.37f);
    UBlock* first = bar->getCell(4, 0);
    ASSERT_NE(first, nullptr);
    first->setPosition(eng::Vec2(nan, first->position().y));
    const PieceFit fit(scene->board(), scene->round().state(), *bar);
    for (int column = 0; column < 8; ++column) {
        const bool expected = fitsCellByCell(*scene, *bar, centre(7, column));
        EXPECT_EQ(fit.fitsAt(centre(7, column)), expected) << "anchor on column " << column;
        EXPECT_EQ(scene->canDropBlock(bar, centre(7, column)), expected)
            << "one position, anchor on column " << column;
    }
}

}  // namespace
