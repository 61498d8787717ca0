// The tray: dealing three pieces or one, the grey test of pieces that fit nowhere, and the idle
// hint that outlines the placement completing the most lines.
#include <string>

#include "board/feedback.h"
#include "board/game_scene.h"
#include "board/piece_fit.h"
#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"

namespace {

// The 3 x 3 square: a deal holds at most one.
constexpr int SQUARE_SHAPE = 34;
constexpr float EVEN_WIDTH_SHIFT = 22;
constexpr eng::Vec2 SLIDE_IN_OFFSET{1000, 0};
constexpr float SLIDE_IN_TIME = 0.6f;
constexpr float GREY_TEST_DELAY = 0.26f;
constexpr unsigned char COMPANION_OPACITY = 120;
constexpr float COMPANION_SCALE = 0.95f;
constexpr eng::Vec2 COMPANION_OFFSET{0, 100};

bool dealNeedsRedeal(Block* const (&pieces)[GameScene::TRAY_SLOTS]) {
    int squares = 0;
    for (const Block* piece : pieces) {
        squares += piece && piece->getShapeId() == SQUARE_SHAPE ? 1 : 0;
    }
    const bool allAlike = pieces[0] && pieces[1] && pieces[2] &&
                          pieces[0]->getShapeId() == pieces[1]->getShapeId() &&
                          pieces[1]->getShapeId() == pieces[2]->getShapeId();
    return squares > 1 || allAlike;
}

}  // namespace

int GameScene::drawPoolColor() const {
    if (colorPool.empty()) {
        eng::logLine("GameScene: the colour pool is empty; drawing colour 1");
        return 1;
    }
    return colorPool[std::size_t(eng::randomInt(0, int(colorPool.size()) - 1))];
}

eng::Vec2 GameScene::trayPositionFor(int slot, const Block* piece) const {
    if (slot < 0 || slot >= TRAY_SLOTS) {
        eng::logf("GameScene: tray slot %d does not exist; the piece stays where it is", slot);
        return piece ? piece->position() : eng::Vec2();
    }
    eng::Vec2 position = gameRoot->convertToNodeSpace(preBlockPositions[slot]);
    const int columns = piece ? piece->getColumnCount() : 0;
    if (columns == 2 || columns == 4) {
        position.x += EVEN_WIDTH_SHIFT;
    }
    return position;
}

void GameScene::clearTraySlot(int slot) {
    if (slot < 0 || slot >= TRAY_SLOTS) {
        return;
    }
    if (pressingBlock && pressingBlock == preBlocks[slot]) {
        pressingBlock = nullptr;
    }
    detachPiece(preBlocks[slot]);
    detachPiece(landingPreviews[slot]);
    detachPiece(tipBlocks[slot]);
}

namespace {

// A translucent copy of the piece on the board, hidden until it is needed.
Block* makeCompanion(const Block* piece, BLOCK_STATE state, float cellScale, eng::Vec2 position) {
    Block* companion =
        BlockFactory::getInstance().getNewBlock(piece->getShapeId(), piece->getBlockColor());
    companion->setState(state);
    companion->setVisible(false);
    companion->setOpacity(COMPANION_OPACITY);
    companion->setUScale(cellScale);
    companion->setScale(COMPANION_SCALE);
    companion->setPosition(position);
    companion->setShowBlockShadow(false);
    return companion;
}

// Puts a fresh piece into its slot, at its home position, with both companions.
void seatInSlot(GameScene& scene, int slot, Block* piece) {
    const eng::Vec2 home = scene.trayPositionFor(slot, piece);
    piece->setPosition(home);
    piece->trayPosition = home;
    piece->setName("preBlock" + std::to_string(slot));
    scene.gameRoot->addChild(piece);
    piece->trayIndex = slot;
    scene.preBlocks[slot] = piece;
    piece->setState(BLOCK_STATE_TRAY);
    piece->setUScale(scene.preBlockUnitScale);
    piece->setScale(scene.preBlockScale);

    const eng::Vec2 companionAt = scene.preBlockPositions[slot] + COMPANION_OFFSET;
    scene.landingPreviews[slot] =
        makeCompanion(piece, BLOCK_STATE_TIP, scene.unitScale, companionAt);
    scene.gameRoot->addChild(scene.landingPreviews[slot]);
    scene.tipBlocks[slot] = makeCompanion(piece, BLOCK_STATE_FRAME, scene.unitScale, companionAt);
    scene.gameRoot->addChild(scene.tipBlocks[slot]);
}

}  // namespace

void GameScene::flushPreBlocks(bool, bool) {
    BlockFactory& factory = BlockFactory::getInstance();
    factory.initWeightBlockGroup(score);
    playSoundEffect("res/sound/SCRAPE_Hollow_Fade_In_Out_mono.mp3");
    do {
        for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
            clearTraySlot(slot);
            Block* piece = factory.getNewBlockByWeight(drawPoolColor());
            if (!piece) {
                continue;
            }
            seatInSlot(*this, slot, piece);
            // Above the board cells, whatever their order in gameRoot.
            piece->setGlobalZOrder(1.0f);
            const eng::Vec2 home = piece->trayPosition;
            piece->setPosition(home + SLIDE_IN_OFFSET);
            piece->runAction(eng::easeOutCubic(eng::moveTo(SLIDE_IN_TIME, home)));
        }
    } while (dealNeedsRedeal(preBlocks));
    scheduleOnce([this](float) { checkPreBlock(); }, GREY_TEST_DELAY, "checkPreBlock");
}

void GameScene::flushPreblock(int slot, int shape, int colorNumber) {
    if (slot < 0 || slot >= TRAY_SLOTS) {
        eng::logf("GameScene: tray slot %d does not exist; no piece dealt", slot);
        return;
    }
    clearTraySlot(slot);
    if (colorNumber < 1) {
        colorNumber = drawPoolColor();
    }
    if (Block* piece = BlockFactory::getInstance().getNewBlock(shape, colorNumber)) {
        seatInSlot(*this, slot, piece);
    }
}

bool GameScene::greyUnlessItFits(int slot) {
    Block* piece = preBlocks[slot];
    piece->setGray(true);
    if (landingPreviews[slot]) {
        landingPreviews[slot]->setVisible(false);
    }
    // Every cell centre is tried, without an early exit, as the grey state is defined.
    const PieceFit fit(*this, *piece);
    for (int r = 0; r < boardSize; ++r) {
        for (int c = 0; c < boardSize; ++c) {
            if (fit.fitsAt(mapCenters[r][c])) {
                piece->setGray(false);
            }
        }
    }
    return !piece->getGray();
}

void GameScene::checkPreBlock() {
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        if (preBlocks[slot]) {
            greyUnlessItFits(slot);
        }
    }
}

void GameScene::showBlocksTip() {
    if (gameState != STATE_PLAYING) {
        return;
    }
    int best = 0;
    int bestSlot = -1;
    eng::Vec2 bestCentre;
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        Block* piece = preBlocks[slot];
        if (!piece) {
            continue;
        }
        const PieceFit fit(*this, *piece);
        for (int r = 0; r < boardSize; ++r) {
            for (int c = 0; c < boardSize; ++c) {
                const eng::Vec2 centre = mapCenters[r][c];
                if (!fit.fitsAt(centre)) {
                    continue;
                }
                // Strictly more: ties keep the lower slot, row and column.
                const int lines = checkCanEliminateBlock(piece, centre);
                if (lines > best) {
                    best = lines;
                    bestSlot = slot;
                    bestCentre = centre;
                }
            }
        }
    }
    if (bestSlot < 0 || !tipBlocks[bestSlot]) {
        return;
    }
    Block* outline = tipBlocks[bestSlot];
    const MapPos cell = convertToMapPosition(bestCentre);
    outline->setPosition(mapCenters[cell.row][cell.column]);
    outline->setVisible(true);
    outline->setShowBlockShadow(false);
    outline->playBlinkBlockActions();
    tipShown = true;
}
