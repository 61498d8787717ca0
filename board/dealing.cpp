// The screen's tray entry points, which the dealer serves, and the idle hint that outlines the
// placement completing the most lines.
#include <optional>
#include <utility>

#include "board/game_scene.h"
#include "board/hint_search.h"
#include "pieces/block.h"
#include "platform/feedback.h"

int GameScene::drawPoolColor() const {
    return tray_.drawColor();
}

eng::Vec2 GameScene::trayPositionFor(int slot, const Block* piece) const {
    return tray_.homeOf(slot, piece, *layout_.gameRoot());
}

void GameScene::clearTraySlot(int slot) {
    dealer_.clearSlot(slot);
}

void GameScene::flushPreBlocks(bool, bool) {
    dealer_.dealAll(layout_.gameRoot());
}

void GameScene::flushPreblock(int slot, int shape, int colorNumber) {
    dealer_.deal(slot, shape, colorNumber, layout_.gameRoot());
}

// Called by check() when a placement cleared no cell; after a clear, check() returns without it.
void GameScene::checkPreBlock() {
    dealer_.greyTest();
}

// Two of the hooks capture this scene, so they must not be called once it is gone.
TrayDealer::Hooks GameScene::dealerHooks() {
    return {
        .play = [](const char* sound) { playSoundEffect(sound); },
        .pieceTaken = [this] { keys_.pieceTaken(*this); },
        .scheduleOnce = [this](eng::SchedulerCallback callback, float delay,
                               const char* key) { scheduleOnce(std::move(callback), delay, key); },
    };
}

// Places the found slot's outline on the board and starts it blinking; the next press that picks
// up a tray piece hides it again through Finger::press.
void GameScene::showBlocksTip() {
    if (round_.state() != STATE_PLAYING) {
        return;
    }
    const std::optional<HintSpot> spot =
        findHintSpot(board_, tray_, round_.state(), 0, TRAY_SLOTS - 1);
    // With no spot found, or no outline for its slot, this returns before markShown(), so the idle
    // hint is not marked as shown.
    if (!spot || !tray_.outline(spot->slot)) {
        return;
    }
    Block* outline = tray_.outline(spot->slot);
    // The outline's position is the centre of the spot's cell, the same placing Finger::move gives
    // the landing preview.
    outline->setPosition(board_.centre(spot->cell.row, spot->cell.column));
    outline->setVisible(true);
    outline->setShowBlockShadow(false);
    outline->playBlinkBlockActions();
    idleHint_.markShown();
}
