#include "apps/headless/autoplay_driver.h"

#include <algorithm>

#include "apps/headless/monkey.h"
#include "apps/headless/round_bot.h"
#include "board/game_scene.h"
#include "engine/core/log.h"

namespace runner {

namespace {

// The bot's moves (each a frame of waiting, or a drag a popup took) without a drop or a new
// round, a minute of game time at least, after which it is stuck behind a popup only a person
// would pass rather than slow.
constexpr int BOT_PATIENCE = 3600;

}  // namespace

bool AutoplayDriver::runGameCommand(const Command& command, RunnerControls& runner,
                                    std::string& error) {
    switch (command.kind) {
        case CommandKind::BOT:
            return playBot(command.count, runner, error);
        case CommandKind::MONKEY:
            playMonkey(command.count, runner);
            return true;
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

void AutoplayDriver::playMonkey(int events, RunnerControls& runner) {
    soak::Monkey monkey(runner);
    int made = 0;
    for (; made < events && !runner.halted(); ++made) {
        monkey.step();
    }
    eng::logf("monkey: %d events, %d button taps, %d drops, %d rounds begun, %d keys pressed", made,
              monkey.taps(), monkey.drops(), monkey.roundsBegun(), monkey.keys());
}

}  // namespace runner
