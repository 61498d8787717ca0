// The rotate panel's two buttons pressed.
#include "assists/rotate_buttons.h"

#include "assists/coins.h"
#include "assists/rotate_assist.h"
#include "assists/rotate_mode.h"
#include "assists/rotate_offer.h"
#include "assists/rotate_panel.h"
#include "board/round.h"
#include "engine/core/log.h"
#include "platform/sound_manager.h"

void RotateButtons::press(const std::string& button, eng::Node* pieceLayer) {
    eng::logLine(button);
    SoundManager::getInstance().playEffect("res/sound/btn_pause.mp3");
    if (!round_.isTutorialFinished()) {
        return;
    }
    offer_.remove();
    // Tested ahead of the balance, so a player without coins can still cancel.
    if (mode_.active()) {
        assist_.cancel(pieceLayer);
        return;
    }
    // Nothing is taken here: the charge comes in RotateAssist::exit, so a press that enters the
    // mode and one that cancels it cost nothing.
    if (!coins_.canAfford(RotateMode::PRICE)) {
        eng::logLine("金币不足");
        panel_.play("no_ad");
        return;
    }
    assist_.enter();
}
