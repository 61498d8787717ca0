#include "apps/headless/monkey.h"

#include <string>
#include <vector>

#include "board/game_scene.h"
#include "engine/core/random.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"

namespace soak {

namespace {

using runner::TouchPhase;

// The visible nodes of the running scene that are of type T, back first.
template <class T>
std::vector<T*> visibleOfType() {
    std::vector<T*> found;
    if (eng::Scene* scene = eng::Director::shared().runningScene()) {
        for (eng::Node* node : eng::nodesInDrawingOrder(scene)) {
            if (auto* typed = dynamic_cast<T*>(node)) {
                found.push_back(typed);
            }
        }
    }
    return found;
}

}  // namespace

void Monkey::step() {
    const int pick = eng::randomInt(0, 99);
    if (holding_) {
        if (pick < 60) {
            runner_.touch(TouchPhase::MOVED, randomPoint());
            runner_.advance(eng::randomInt(0, 2));
        } else {
            runner_.touch(pick < 90 ? TouchPhase::ENDED : TouchPhase::CANCELLED, randomPoint());
            holding_ = false;
        }
    } else if (pick < 35) {
        const BotMove move = bot_.step();
        drops_ += move == BotMove::DROPPED ? 1 : 0;
        if (move == BotMove::ROUND_OVER) {
            bot_.startNextRound();
        }
    } else if (pick < 55) {
        tapSomeButton();
    } else if (pick < 60) {
        typeSomeDigits();
    } else if (pick < 85) {
        runner_.touch(TouchPhase::BEGAN, randomPoint());
        holding_ = true;
    } else {
        runner_.advance(eng::randomInt(1, 120));
    }
    countRounds();
}

eng::Vec2 Monkey::randomPoint() const {
    const eng::Size size = eng::Director::shared().view().visibleSize();
    return {float(eng::randomInt(0, int(size.width))), float(eng::randomInt(0, int(size.height)))};
}

void Monkey::tapSomeButton() {
    const std::vector<eng::Button*> buttons = visibleOfType<eng::Button>();
    if (buttons.empty()) {
        runner_.advance(1);
        return;
    }
    eng::Button* button = buttons[std::size_t(eng::randomInt(0, int(buttons.size()) - 1))];
    const eng::Size size = button->contentSize();
    const eng::Vec2 centre =
        button->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    runner_.touch(TouchPhase::BEGAN, centre);
    runner_.advance(1);
    runner_.touch(TouchPhase::ENDED, centre);
    ++taps_;
}

// A run of digits into one of the visible text fields, as a keyboard would leave it: often the 18
// a whole identity number takes, else any length up to 20.
void Monkey::typeSomeDigits() {
    const std::vector<eng::TextInput*> fields = visibleOfType<eng::TextInput>();
    if (fields.empty()) {
        runner_.advance(1);
        return;
    }
    eng::TextInput* field = fields[std::size_t(eng::randomInt(0, int(fields.size()) - 1))];
    std::string digits(std::size_t(eng::randomInt(0, 2) == 0 ? 18 : eng::randomInt(0, 20)), '0');
    for (char& digit : digits) {
        digit = char('0' + eng::randomInt(0, 9));
    }
    field->setText(digits);
    runner_.eventDone();
}

void Monkey::countRounds() {
    const GameScene* game = shownGame();
    if (!game) {
        return;
    }
    // Within a round the score only grows.
    if (game->score < lastScore_) {
        ++roundsBegun_;
    }
    lastScore_ = game->score;
}

}  // namespace soak
