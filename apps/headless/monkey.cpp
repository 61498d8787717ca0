#include "apps/headless/monkey.h"

#include <string>
#include <string_view>
#include <vector>

#include "apps/headless/script.h"
#include "shell/game_scene.h"
#include "engine/core/random.h"
#include "engine/input/input_feed.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_input_router.h"

namespace soak {

namespace {

using runner::TouchPhase;

// What one keystroke into a field may type: mostly digits, as an identity number wants, then the
// number's check letter, letters, a space, Chinese names of one and two characters, and the line
// end, which ends the typing.
constexpr std::string_view KEYSTROKES[] = {"0", "1", "2", "3", "4", "5", "6",  "7",    "8",
                                           "9", "X", "x", "a", "Q", " ", "张", "李四", "\n"};
constexpr int LONGEST_TYPING = 20;

constexpr eng::Key ARROWS[] = {eng::KEY_LEFT, eng::KEY_RIGHT, eng::KEY_UP, eng::KEY_DOWN};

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
        if (pick < 45) {
            runner_.touch(TouchPhase::MOVED, randomPoint());
            runner_.advance(eng::randomInt(0, 2));
        } else if (pick < 65) {
            pressSomeKey();
        } else {
            runner_.touch(pick < 92 ? TouchPhase::ENDED : TouchPhase::CANCELLED, randomPoint());
            holding_ = false;
        }
    } else if (pick < 30) {
        const BotMove move = bot_.step();
        drops_ += move == BotMove::DROPPED ? 1 : 0;
        if (move == BotMove::ROUND_OVER) {
            bot_.startNextRound();
        }
    } else if (pick < 45) {
        tapSomeButton();
    } else if (pick < 50) {
        typeSomeDigits();
    } else if (pick < 68) {
        pressSomeKey();
    } else if (pick < 73) {
        typeKeystrokes();
    } else if (pick < 88) {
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

// Any key; while the keys carry a piece, often an arrow, so that a carried piece travels and
// meets the finger's touches on the way.
void Monkey::pressSomeKey() {
    const GameScene* game = shownGame();
    if (game && game->keys().play().carriedSlot(*game) >= 0 && eng::randomInt(0, 1) == 0) {
        press(ARROWS[eng::randomInt(0, int(std::size(ARROWS)) - 1)]);
        return;
    }
    press(eng::Key(eng::randomInt(int(eng::KEY_1), int(eng::KEY_P))));
}

// Through the runner's own `key` command, so that the key goes the way a platform's would.
void Monkey::press(eng::Key key) {
    runner::Command command;
    command.kind = runner::CommandKind::KEY;
    command.key = key;
    std::string ignored;
    runner_.runCommand(command, ignored);
    ++keys_;
}

// Keystrokes into the field that has the keyboard, one event each, a backspace among them; with
// no field typing, a Tab, which moves the keyboard into the fields of a popup that has them.
void Monkey::typeKeystrokes() {
    if (!eng::TextInputRouter::shared().focused()) {
        if (visibleOfType<eng::TextInput>().empty()) {
            pressSomeKey();
        } else {
            press(eng::KEY_TAB);
        }
        return;
    }
    eng::InputFeed& feed = eng::InputFeed::shared();
    const int count = eng::randomInt(1, LONGEST_TYPING);
    for (int i = 0; i < count && !runner_.halted(); ++i) {
        const int stroke = eng::randomInt(0, int(std::size(KEYSTROKES)));
        if (stroke == int(std::size(KEYSTROKES))) {
            feed.deleteBackward();
        } else {
            feed.insertText(KEYSTROKES[std::size_t(stroke)]);
        }
        runner_.eventDone();
    }
}

void Monkey::countRounds() {
    const GameScene* game = shownGame();
    if (!game) {
        return;
    }
    // Within a round the score only grows.
    if (game->scoring().score() < lastScore_) {
        ++roundsBegun_;
    }
    lastScore_ = game->scoring().score();
}

}  // namespace soak
