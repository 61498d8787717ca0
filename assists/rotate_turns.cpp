// The game screen's rotate entry points: the buttons' handler, the offer's hand, and the mode's
// steps, which the rotate parts carry out.
#include <string>

#include "board/game_scene.h"
#include "engine/core/log.h"
#include "platform/sound_manager.h"

static_assert(RotateMode::SLOTS == GameScene::TRAY_SLOTS);

void GameScene::initRotateUI() {
    rotatePanel_.build(layout_.root(), [this](const char* button) { onRotateButton(button); });
}

void GameScene::onRotateButton(const std::string& button) {
    eng::logLine(button);
    SoundManager::getInstance().playEffect("res/sound/btn_pause.mp3");
    if (!round_.isTutorialFinished()) {
        return;
    }
    removeRotateHand();
    if (rotateMode_.active()) {
        cancelRotateMode();
        return;
    }
    if (!coins_.canAfford(RotateMode::PRICE)) {
        eng::logLine("金币不足");
        rotatePanel_.play("no_ad");
        return;
    }
    enterRotateMode();
}

void GameScene::autoUseRotate() {
    rotateOffer_.offer(tray_.markerPosition(0), rotatePanel_.panel());
}

void GameScene::removeRotateHand() {
    rotateOffer_.remove();
}

RotateAssist::Hooks GameScene::rotateHooks() {
    return {
        .play = [](const char* sound) { SoundManager::getInstance().playEffect(sound); },
        .charge = [this](int amount) { subCoin(amount); },
        .checkGameOver = [this] { checkGameOver(); },
        .homeOf = [this](int slot, const Block* piece) { return trayPositionFor(slot, piece); },
        .pieceReplaced = [this](Block* old, Block* fresh) { keys_.pieceReplaced(old, fresh); },
        .liftHeldPiece = [this] { popUpPressingBlock(); },
    };
}

void GameScene::enterRotateMode() {
    rotateAssist_.enter();
}

bool GameScene::isTrayTurned() const {
    return rotateMode_.isTrayTurned(tray_.pieces());
}

void GameScene::rotateBlock(int slot) {
    rotateAssist_.rotate(slot);
}

void GameScene::exitRotateMode() {
    rotateAssist_.exit();
}

void GameScene::cancelRotateMode() {
    rotateAssist_.cancel(layout_.gameRoot());
}
