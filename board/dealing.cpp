// Dealing the tray three pieces or one, the grey test of pieces that fit nowhere, and the idle
// hint that outlines the placement completing the most lines.
#include <optional>
#include <string>

#include "board/game_scene.h"
#include "board/hint_search.h"
#include "board/timer_keys.h"
#include "board/tray_companion.h"
#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"
#include "platform/feedback.h"

namespace {

// The 3 x 3 square: a deal holds at most one.
constexpr int SQUARE_SHAPE = 34;
constexpr float EVEN_WIDTH_SHIFT = 22;
constexpr eng::Vec2 SLIDE_IN_OFFSET{1000, 0};
constexpr float SLIDE_IN_TIME = 0.6f;
constexpr float GREY_TEST_DELAY = 0.26f;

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
    return tray_.drawColor();
}

eng::Vec2 GameScene::trayPositionFor(int slot, const Block* piece) const {
    if (slot < 0 || slot >= TRAY_SLOTS) {
        eng::logf("GameScene: tray slot %d does not exist; the piece stays where it is", slot);
        return piece ? piece->position() : eng::Vec2();
    }
    eng::Vec2 position = layout_.gameRoot()->convertToNodeSpace(tray_.markerPosition(slot));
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
    if (heldPiece_.piece() && heldPiece_.piece() == tray_.piece(slot)) {
        heldPiece_.hold(nullptr);
        keys_.pieceTaken(*this);
    }
    tray_.detachSlot(slot);
}

namespace {

// Puts a fresh piece into its slot, at its home position, with both companions.
void seatInSlot(GameScene& scene, int slot, Block* piece) {
    const eng::Vec2 home = scene.trayPositionFor(slot, piece);
    piece->setPosition(home);
    piece->trayPosition = home;
    piece->setName("preBlock" + std::to_string(slot));
    scene.layout().gameRoot()->addChild(piece);
    piece->trayIndex = slot;
    scene.tray().setPiece(slot, piece);
    piece->setState(BLOCK_STATE_TRAY);
    piece->setUScale(scene.tray().pieceUnitScale());
    piece->setScale(scene.tray().pieceScale());

    for (BLOCK_STATE state : {BLOCK_STATE_TIP, BLOCK_STATE_FRAME}) {
        Block* companion = makeTrayCompanion(scene.tray(), slot, piece->getShapeId(),
                                             piece->getBlockColor(), state);
        scene.tray().setCompanion(slot, state, companion);
        if (companion) {
            scene.layout().gameRoot()->addChild(companion);
        }
    }
}

}  // namespace

void GameScene::flushPreBlocks(bool, bool) {
    BlockFactory& factory = BlockFactory::getInstance();
    factory.initWeightBlockGroup(scoring_.score());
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
    } while (dealNeedsRedeal(tray_.pieces()));
    scheduleOnce([this](float) { checkPreBlock(); }, GREY_TEST_DELAY, timer_keys::GREY_TEST);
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

void GameScene::checkPreBlock() {
    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        if (tray_.piece(slot)) {
            tray_.greyUnlessItFits(slot, board_, round_.state());
        }
    }
}

void GameScene::showBlocksTip() {
    if (round_.state() != STATE_PLAYING) {
        return;
    }
    const std::optional<HintSpot> spot =
        findHintSpot(board_, tray_, round_.state(), 0, TRAY_SLOTS - 1);
    if (!spot || !tray_.outline(spot->slot)) {
        return;
    }
    Block* outline = tray_.outline(spot->slot);
    outline->setPosition(board_.centre(spot->cell.row, spot->cell.column));
    outline->setVisible(true);
    outline->setShowBlockShadow(false);
    outline->playBlinkBlockActions();
    idleHint_.markShown();
}
