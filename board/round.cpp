// The round's start from the store and the tutorial's end, which the store keeps.
#include "board/round.h"

#include "persistence/settings_keys.h"

void Round::start() {
    state_ = STATE_PLAYING;
    inputLocked_ = false;
    tutorialFinished_ = settings::read(settings::KEY_IS_TUTORIAL_FINISHED);
}

bool Round::finishTutorial() {
    if (tutorialFinished_) {
        return false;
    }
    tutorialFinished_ = true;
    settings::write(settings::KEY_IS_TUTORIAL_FINISHED, true);
    return true;
}
