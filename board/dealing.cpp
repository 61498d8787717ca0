// Dealing the tray three pieces or one, the grey test of pieces that fit nowhere, and the idle
// hint that outlines the placement completing the most lines.
#include <optional>
#include <string>

#include "platform/feedback.h"
#include "board/game_scene.h"
#include "board/hint_search.h"
#include "board/timer_keys.h"
#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"

namespace {

constexpr eng::Vec2 SLIDE_IN_OFFSET{1000, 0};
constexpr float SLIDE_IN_TIME = 0.6f;
constexpr float GREY_TEST_DELAY = 0.26f;

}  // namespace

int GameScene::drawPoolColor() const {
    return tray_.drawColor();
}

eng::Vec2 GameScene::trayPositionFor(int slot, const Block* piece) const {
    return tray_.homeOf(slot, piece, *layout_.gameRoot());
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
            tray_.seat(slot, piece, *layout_.gameRoot());
            // Above the board cells, whatever their order in gameRoot.
            piece->setGlobalZOrder(1.0f);
            const eng::Vec2 home = piece->trayPosition;
            piece->setPosition(home + SLIDE_IN_OFFSET);
            piece->runAction(eng::easeOutCubic(eng::moveTo(SLIDE_IN_TIME, home)));
        }
    } while (tray_.needsRedeal());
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
        tray_.seat(slot, piece, *layout_.gameRoot());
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
