// Long random play through the scripted runner, with the game's invariants checked after every
// event. The runs here are short; TAVOLIN_SOAK_EVENTS sets a longer one and TAVOLIN_SOAK_SEED
// another seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "apps/headless/game_screen_driver.h"
#include "apps/headless/headless_runner.h"
#include "board/game_scene.h"
#include "engine/core/log.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "tests/soak/round_bot.h"
#include "tests/soak/soak_invariants.h"

namespace {

constexpr int FINGER = 0;

long fromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) {
        return fallback;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value > 0 ? value : fallback;
}

class Soak : public ::testing::Test {
  protected:
    void SetUp() override { eng::setLogToStandardError(false); }
    void TearDown() override { eng::setLogToStandardError(true); }

    // A runner on a fresh data directory, by default past the tutorial and the name check, whose
    // popups would take the bot's touches, and always past the consent, whose refusal quits the
    // game.
    void startRunner(runner::StartMode mode, bool tutorialFinished = true, bool namePassed = true) {
        runner::RunnerOptions options;
        options.start = mode;
        options.seed = seed;
        options.settings = {{"isTutorialFinished", tutorialFinished},
                            {"nameIsVirifyed", namePassed},
                            {"isAgree", true}};
        headless = std::make_unique<runner::HeadlessRunner>(
            options, std::make_unique<runner::GameScreenDriver>(), output);
        std::string error;
        ASSERT_TRUE(headless->start(error)) << error;
    }

    const std::uint32_t seed = std::uint32_t(fromEnvironment("TAVOLIN_SOAK_SEED", 9));
    std::ostringstream output;
    std::unique_ptr<runner::HeadlessRunner> headless;
    soak::SoakInvariants invariants;
};

TEST_F(Soak, BotRoundsKeepEveryInvariant) {
    startRunner(runner::StartMode::GAME);
    soak::RoundBot bot(*headless);
    const long events = fromEnvironment("TAVOLIN_SOAK_EVENTS", 1500);
    std::string broken;
    int rounds = 0;
    long spent = 0;
    while (spent < events && broken.empty()) {
        const std::int64_t before = invariants.checks();
        const int drops = bot.playRound(int(events - spent), [&] {
            if (broken.empty()) {
                broken = invariants.check(true);
            }
        });
        spent += long(invariants.checks() - before);
        if (drops < 0) {
            break;
        }
        EXPECT_GT(drops, 0) << "round " << rounds << " ended without a drop";
        ++rounds;
    }
    std::printf("bot: %d rounds in %lld events, seed %u\n", rounds, (long long)invariants.checks(),
                seed);
    EXPECT_EQ(broken, "") << "after " << invariants.checks() << " events, seed " << seed;
    // Each round is a full one, played to its end and left through the result popup.
    EXPECT_GE(rounds, 2);
    EXPECT_GE(invariants.rounds(), rounds - 1);
}

// Each fault the soak looks for, made by hand on a quiet game screen, is reported, and the
// screen is sound again once it is undone.
TEST_F(Soak, InvariantsReportEachFault) {
    startRunner(runner::StartMode::GAME);
    GameScene* game = soak::shownGame();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->placeRestoredCell(2, 3, 4));
    UBlock* cell = game->mapCells[3][4];
    Block* piece = game->preBlocks[1];
    ASSERT_NE(piece, nullptr);
    struct Fault {
        const char* name;
        std::function<void()> make;
        std::function<void()> undo;
        bool fingerUp = true;
    };
    const std::vector<Fault> faults = {
        {"a cell that names another column", [&] { cell->column = 5; }, [&] { cell->column = 4; }},
        {"a cell stored in two places", [&] { game->mapCells[6][6] = cell; },
         [&] { game->mapCells[6][6] = nullptr; }},
        {"a piece that names another slot", [&] { piece->trayIndex = 2; },
         [&] { piece->trayIndex = 1; }},
        {"a score over the cap", [&] { game->score = GameScene::SCORE_CAP + 1; },
         [&] { game->score = 40; }},
        {"a score falling within a round", [&] { game->score = 39; }, [&] { game->score = 40; }},
        {"a negative balance", [&] { game->coin = -1; }, [&] { game->coin = 0; }},
        {"a touch held after its end",
         [&] { eng::TouchDispatcher::shared().touchBegan(FINGER, piece->worldPosition()); },
         [&] { eng::TouchDispatcher::shared().touchCancelled(FINGER, piece->worldPosition()); }},
    };
    game->score = 40;
    ASSERT_EQ(invariants.check(true), "");
    for (const Fault& fault : faults) {
        fault.make();
        EXPECT_NE(invariants.check(fault.fingerUp), "") << fault.name;
        fault.undo();
        EXPECT_EQ(invariants.check(true), "") << "after undoing " << fault.name;
    }
}

// Random touches anywhere, taps on whichever buttons show, waits of up to two seconds and the
// bot's drags, from the loading screen on.
class Monkey {
  public:
    Monkey(runner::HeadlessRunner& runner, std::uint32_t seed)
        : runner_(runner), bot_(runner), random_(seed) {}

    void step() {
        const int pick = draw(0, 99);
        if (holding_) {
            if (pick < 60) {
                eng::TouchDispatcher::shared().touchMoved(FINGER, randomPoint());
                runner_.advance(draw(0, 2));
            } else if (pick < 90) {
                eng::TouchDispatcher::shared().touchEnded(FINGER, randomPoint());
                holding_ = false;
            } else {
                eng::TouchDispatcher::shared().touchCancelled(FINGER, randomPoint());
                holding_ = false;
            }
            return;
        }
        if (pick < 35) {
            if (bot_.step() == soak::BotMove::ROUND_OVER) {
                bot_.startNextRound();
            }
        } else if (pick < 55) {
            tapSomeButton();
        } else if (pick < 60) {
            typeSomeDigits();
        } else if (pick < 85) {
            eng::TouchDispatcher::shared().touchBegan(FINGER, randomPoint());
            holding_ = true;
        } else {
            runner_.advance(draw(1, 120));
        }
    }

    bool holding() const { return holding_; }
    int taps() const { return taps_; }

  private:
    int draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    eng::Vec2 randomPoint() {
        const eng::Size size = eng::Director::shared().view().visibleSize();
        return {float(draw(0, int(size.width))), float(draw(0, int(size.height)))};
    }

    void tapSomeButton() {
        std::vector<eng::Node*> buttons;
        if (eng::Scene* scene = eng::Director::shared().runningScene()) {
            for (eng::Node* node : eng::nodesInDrawingOrder(scene)) {
                if (dynamic_cast<eng::Button*>(node)) {
                    buttons.push_back(node);
                }
            }
        }
        if (buttons.empty()) {
            runner_.advance(1);
            return;
        }
        eng::Node* button = buttons[std::size_t(draw(0, int(buttons.size()) - 1))];
        const eng::Size size = button->contentSize();
        const eng::Vec2 centre =
            button->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        eng::TouchDispatcher::shared().touchBegan(FINGER, centre);
        runner_.advance(1);
        eng::TouchDispatcher::shared().touchEnded(FINGER, centre);
        ++taps_;
    }

    // A run of digits into one of the visible text fields, as a keyboard would leave it: often
    // the 18 a whole identity number takes, else any length up to 20.
    void typeSomeDigits() {
        std::vector<eng::TextInput*> fields;
        if (eng::Scene* scene = eng::Director::shared().runningScene()) {
            for (eng::Node* node : eng::nodesInDrawingOrder(scene)) {
                if (auto* input = dynamic_cast<eng::TextInput*>(node)) {
                    fields.push_back(input);
                }
            }
        }
        if (fields.empty()) {
            runner_.advance(1);
            return;
        }
        eng::TextInput* field = fields[std::size_t(draw(0, int(fields.size()) - 1))];
        std::string digits(std::size_t(draw(0, 2) == 0 ? 18 : draw(0, 20)), '0');
        for (char& digit : digits) {
            digit = char('0' + draw(0, 9));
        }
        field->setText(digits);
    }

    runner::HeadlessRunner& runner_;
    soak::RoundBot bot_;
    std::mt19937 random_;
    bool holding_ = false;
    int taps_ = 0;
};

struct MonkeyStart {
    const char* name;
    bool tutorialFinished;
    bool namePassed;
};

void PrintTo(const MonkeyStart& start, std::ostream* out) {
    *out << start.name;
}

class MonkeySoak : public Soak, public ::testing::WithParamInterface<MonkeyStart> {};

TEST_P(MonkeySoak, FromTheLoadingScreenKeepsEveryInvariant) {
    startRunner(runner::StartMode::LOADING, GetParam().tutorialFinished, GetParam().namePassed);
    Monkey monkey(*headless, seed);
    const long events = fromEnvironment("TAVOLIN_SOAK_EVENTS", 3000);
    std::string broken;
    for (long event = 0; event < events && broken.empty(); ++event) {
        monkey.step();
        broken = invariants.check(!monkey.holding());
    }
    std::printf("monkey: %lld events, %d button taps, %lld rounds begun, seed %u\n",
                (long long)invariants.checks(), monkey.taps(), (long long)invariants.rounds(),
                seed);
    EXPECT_EQ(broken, "") << "after " << invariants.checks() << " events, seed " << seed;
    EXPECT_NE(soak::shownGame(), nullptr) << "the loading screen never gave way to the game";
    EXPECT_GT(monkey.taps(), 0);
    // Past every popup and the tutorial, the monkey and the bot end rounds and begin new ones.
    EXPECT_GT(invariants.rounds(), 0);
}

// A seasoned player; a first game, tutorial and name check ahead; one past the tutorial who has
// yet to pass the name check.
INSTANTIATE_TEST_SUITE_P(Starts, MonkeySoak,
                         ::testing::Values(MonkeyStart{"Seasoned", true, true},
                                           MonkeyStart{"FirstGame", false, false},
                                           MonkeyStart{"NameCheckAhead", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
