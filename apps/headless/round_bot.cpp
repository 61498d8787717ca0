#include "apps/headless/round_bot.h"

#include <sstream>
#include <string>

#include "apps/headless/script.h"
#include "shell/game_scene.h"
#include "board/piece_fit.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "pieces/block.h"
#include "shell/loading_scene.h"

namespace soak {

namespace {

// A name and a number of the length the name check asks for.
constexpr const char* PLAYER_NAME = "Tavolin";
constexpr const char* PLAYER_ID = "110101199003071234";

// Long enough for a popup's closing animation.
constexpr int POPUP_CLOSING_FRAMES = 120;
constexpr int HOME_FRAMES = 3;

enum class Popup { NONE, CONSENT, NAME, SETTINGS };

bool shows(const eng::Node* popup) {
    return popup && popup->isRunning() && popup->isVisible();
}

// Looked up anew each time: the name check's popup is gone once it passes, and the loading
// screen once the game screen follows it.
Popup shownPopup() {
    eng::Scene* running = eng::Director::shared().runningScene();
    if (auto* loading = dynamic_cast<LoadingScene*>(running)) {
        return shows(loading->consentPopup) ? Popup::CONSENT : Popup::NONE;
    }
    const GameScene* game = shownGame();
    if (game && shows(game->popup("name"))) {
        return Popup::NAME;
    }
    if (game && shows(game->popup("settings"))) {
        return Popup::SETTINGS;
    }
    return Popup::NONE;
}

}  // namespace

GameScene* shownGame() {
    return dynamic_cast<GameScene*>(eng::Director::shared().runningScene());
}

BotMove RoundBot::step() {
    GameScene* game = shownGame();
    if (game && game->round().state() == STATE_OVER) {
        return BotMove::ROUND_OVER;
    }
    // The tutorial's steps are played too: there a piece fits only on the step's target.
    const bool playing =
        game &&
        (game->round().state() == STATE_PLAYING ||
         (game->round().state() >= STATE_TUTORIAL_1 && game->round().state() <= STATE_TUTORIAL_3));
    if (!playing || game->round().inputLocked()) {
        runner_.advance(1);
        return BotMove::WAITED;
    }
    // A piece the keys carry stays theirs, out of a finger's reach: the keys send it home first,
    // and it is back in its slot after its short way home.
    if (game->keys().play().carriedSlot(*game) >= 0) {
        play("key Escape");
        runner_.advance(HOME_FRAMES);
        return BotMove::WAITED;
    }
    for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
        Block* piece = game->tray().piece(slot);
        if (!piece) {
            continue;
        }
        const PieceFit fit(game->board(), game->round().state(), *piece);
        for (int r = 0; r < game->board().size(); ++r) {
            for (int c = 0; c < game->board().size(); ++c) {
                if (!fit.fitsAt(game->board().centre(r, c))) {
                    continue;
                }
                runner::Command drag;
                drag.kind = runner::CommandKind::DRAG;
                drag.slot = slot;
                drag.row = r;
                drag.column = c;
                if (!play(drag)) {
                    return BotMove::WAITED;
                }
                // A popup in front of the board takes the touches and the piece stays put.
                game = shownGame();
                const bool landed = game && game->tray().piece(slot) != piece;
                return landed ? BotMove::DROPPED : BotMove::WAITED;
            }
        }
    }
    // Every piece left is stuck while the round goes on: the tray is being dealt anew, or the
    // game-over test has yet to run.
    runner_.advance(1);
    return BotMove::WAITED;
}

bool RoundBot::startNextRound() {
    GameScene* game = shownGame();
    if (game && game->round().state() == STATE_PLAYING) {
        return true;
    }
    // Asked every frame of the two seconds before the results: while neither popup with the
    // button shows, the tap would find no button, and the search costs a walk of the scene.
    if (!game || !(shows(game->popup("result")) || shows(game->popup("newRecord")))) {
        runner_.advance(1);
        return false;
    }
    runner::Command tap;
    tap.kind = runner::CommandKind::TAP;
    tap.name = "btn_try_again";
    play(tap);
    game = shownGame();
    return game && game->round().state() == STATE_PLAYING;
}

bool RoundBot::answerPopup() {
    const Popup popup = shownPopup();
    switch (popup) {
        case Popup::NONE:
            return false;
        case Popup::CONSENT:
            play("tap btn_agree");
            break;
        case Popup::NAME:
            play(std::string("type TextField_name ") + PLAYER_NAME);
            play(std::string("type TextField_id ") + PLAYER_ID);
            play("tap btn_cn_ok");
            break;
        case Popup::SETTINGS:
            play("tap btn_close");
            break;
    }
    // A second tap while the popup closes would start its closing over.
    for (int frame = 0; frame < POPUP_CLOSING_FRAMES && shownPopup() == popup && !runner_.halted();
         ++frame) {
        runner_.advance(1);
    }
    return true;
}

bool RoundBot::play(const std::string& line) {
    std::istringstream text(line);
    const runner::ScriptResult script = runner::parseScript(text);
    if (script.ok && script.commands.size() == 1) {
        return play(script.commands[0]);
    }
    runner_.advance(1);
    return false;
}

bool RoundBot::play(const runner::Command& command) {
    std::string error;
    if (runner_.runCommand(command, error)) {
        return true;
    }
    runner_.advance(1);
    return false;
}

int RoundBot::playRound(int patience) {
    int drops = 0;
    int idle = 0;
    while (true) {
        if (idle >= patience || runner_.halted()) {
            return -1;
        }
        if (answerPopup()) {
            ++idle;
            continue;
        }
        const BotMove move = step();
        if (move == BotMove::ROUND_OVER) {
            break;
        }
        const bool dropped = move == BotMove::DROPPED;
        drops += dropped ? 1 : 0;
        idle = dropped ? 0 : idle + 1;
    }
    for (int idle = 0; idle < patience && !runner_.halted(); ++idle) {
        if (startNextRound()) {
            return drops;
        }
    }
    return -1;
}

}  // namespace soak
