#include "apps/headless/autoplay_driver.h"

#include <algorithm>

#include "apps/headless/monkey.h"
#include "apps/headless/round_bot.h"
#include "shell/game_scene.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"

namespace runner {

namespace {

// The bot's moves (each a frame of waiting, or a drag a popup took) without a drop or a new
// round, a minute of game time at least, after which it is stuck behind a popup only a person
// would pass rather than slow.
constexpr int BOT_PATIENCE = 3600;

// A monkey run this long drops pieces on any screen it can reach; one that dropped none played
// nothing (a game stuck somewhere), which a soak must not take for a pass.
constexpr int MONKEY_DROUGHT = 10000;

}  // namespace

bool AutoplayDriver::runGameCommand(const Command& command, RunnerControls& runner,
                                    std::string& error) {
    switch (command.kind) {
        case CommandKind::BOT:
            return playBot(command.count, runner, error);
        case CommandKind::MONKEY:
            return playMonkey(command.count, runner, error);
        default:
            return screen_.runGameCommand(command, runner, error);
    }
}

// Only rounds the bot sees to their end count: one under way counts as the first, and results
// already showing are left for a new round before the count begins.
bool AutoplayDriver::playBot(int rounds, RunnerControls& runner, std::string& error) {
    soak::RoundBot bot(runner);
    const GameScene* game = soak::shownGame();
    if (game && game->round().state() == STATE_OVER) {
        int idle = 0;
        while (!bot.startNextRound() && !runner.halted()) {
            if (++idle >= BOT_PATIENCE) {
                error = "the bot found no way from the results to a new round";
                return false;
            }
        }
    }
    int played = 0;
    long long drops = 0;
    int fewest = 0;
    for (; played < rounds && !runner.halted(); ++played) {
        const int roundDrops = bot.playRound(BOT_PATIENCE);
        if (roundDrops < 0) {
            if (runner.halted()) {
                break;
            }
            error = "round " + std::to_string(played + 1) + " went " +
                    std::to_string(BOT_PATIENCE) +
                    " of the bot's moves without a drop (is a popup in the way?)";
            return false;
        }
        drops += roundDrops;
        fewest = played == 0 ? roundDrops : std::min(fewest, roundDrops);
    }
    eng::logf("bot: %d rounds, %lld drops, fewest in a round %d", played, drops, fewest);
    return true;
}

bool AutoplayDriver::playMonkey(int events, RunnerControls& runner, std::string& error) {
    soak::Monkey monkey(runner);
    int made = 0;
    bool closed = false;
    for (; made < events && !runner.halted(); ++made) {
        // Refusing the consent closes the game: the rest of the run would play against nothing.
        if (eng::Director::shared().hasEnded()) {
            closed = true;
            break;
        }
        monkey.step();
    }
    eng::logf("monkey: %d events, %d button taps, %d drops, %d rounds begun, %d keys pressed", made,
              monkey.taps(), monkey.drops(), monkey.roundsBegun(), monkey.keys());
    if (closed) {
        error = "the game closed after " + std::to_string(made) +
                " monkey events (the consent refused), with nothing left to play";
        return false;
    }
    if (made >= MONKEY_DROUGHT && monkey.drops() == 0) {
        error = std::to_string(made) + " monkey events dropped no piece: the game played nothing";
        return false;
    }
    return true;
}

}  // namespace runner
