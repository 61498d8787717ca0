// Dealing the tray: the weighted deal of three with its slide-in, the single chosen piece, the
// emptied slot and the grey test.
#include "board/tray_dealer.h"

#include "board/held_piece.h"
#include "board/round.h"
#include "board/scoring.h"
#include "board/timer_keys.h"
#include "board/tray.h"
#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"

namespace {

constexpr eng::Vec2 SLIDE_IN_OFFSET{1000, 0};
constexpr float SLIDE_IN_TIME = 0.6f;
constexpr float GREY_TEST_DELAY = 0.26f;

}  // namespace

void TrayDealer::clearSlot(int slot) {
    if (slot < 0 || slot >= Tray::SLOTS) {
        return;
    }
    // An empty hand and an empty slot are both null, so the first test keeps them from matching.
    // The hand lets go before detachSlot takes the piece out of the tree.
    if (held_.piece() && held_.piece() == tray_.piece(slot)) {
        held_.hold(nullptr);
        hooks_.pieceTaken();
    }
    tray_.detachSlot(slot);
}

void TrayDealer::dealAll(eng::Node* pieceLayer) {
    BlockFactory& factory = BlockFactory::getInstance();
    // The weights follow the current score and are set before getNewBlockByWeight draws by them.
    factory.initWeightBlockGroup(scoring_.score());
    hooks_.play("res/sound/SCRAPE_Hollow_Fade_In_Out_mono.mp3");
    do {
        for (int slot = 0; slot < Tray::SLOTS; ++slot) {
            // On a further pass this also removes the pieces of the rejected deal.
            clearSlot(slot);
            Block* piece = factory.getNewBlockByWeight(tray_.drawColor());
            if (!piece) {
                continue;
            }
            tray_.seat(slot, piece, *pieceLayer);
            // Above the board cells, whatever their order in the layer.
            piece->setGlobalZOrder(1.0f);
            // seat has already put the piece at home. It is moved 1000 to the right and slides
            // back, while trayPosition keeps naming the home.
            const eng::Vec2 home = piece->trayPosition;
            piece->setPosition(home + SLIDE_IN_OFFSET);
            piece->runAction(eng::easeOutCubic(eng::moveTo(SLIDE_IN_TIME, home)));
        }
    } while (tray_.needsRedeal());
    // The callback holds `this`, so the dealer has to outlive it or have it cancelled. At 0.26 s
    // it runs while the 0.6 s slide is still under way; the fit is tried at the board's cell
    // centres.
    hooks_.scheduleOnce([this](float) { greyTest(); }, GREY_TEST_DELAY, timer_keys::GREY_TEST);
}

// Unlike dealAll, this leaves the piece at home without a slide and schedules no grey test.
void TrayDealer::deal(int slot, int shape, int colorNumber, eng::Node* pieceLayer) {
    if (slot < 0 || slot >= Tray::SLOTS) {
        eng::logf("GameScene: tray slot %d does not exist; no piece dealt", slot);
        return;
    }
    clearSlot(slot);
    if (colorNumber < 1) {
        colorNumber = tray_.drawColor();
    }
    if (Block* piece = BlockFactory::getInstance().getNewBlock(shape, colorNumber)) {
        tray_.seat(slot, piece, *pieceLayer);
    }
}

void TrayDealer::greyTest() {
    for (int slot = 0; slot < Tray::SLOTS; ++slot) {
        if (tray_.piece(slot)) {
            tray_.greyUnlessItFits(slot, board_, round_.state());
        }
    }
}
