// The close of a round: the record stored and reported, the greyed board and the hidden tray.
#include "board/round_end.h"

#include "board/board.h"
#include "board/round.h"
#include "board/scoring.h"
#include "board/tray.h"
#include "engine/actions/action_factories.h"
#include "engine/core/random.h"
#include "persistence/settings_keys.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "platform/feedback.h"
#include "platform/host_bridge.h"

namespace {

constexpr eng::Color3B OVER_TINT{100, 100, 100};
constexpr float LONGEST_TINT = 1.5f;

// Each cell greys at its own pace, so that the board fades unevenly.
void greyBoard(const Board& board) {
    for (int r = 0; r < board.size(); ++r) {
        for (int c = 0; c < board.size(); ++c) {
            if (UBlock* cell = board.cell(r, c)) {
                cell->setCascadeColorEnabled(true);
                cell->runAction(eng::tintTo(eng::random01() * LONGEST_TINT, OVER_TINT));
            }
        }
    }
}

void hideAll(const Tray::Pieces& pieces) {
    for (Block* piece : pieces) {
        if (piece) {
            piece->setVisible(false);
        }
    }
}

}  // namespace

void closeRound(const Board& board, const Tray& tray, Scoring& scoring, Round& round) {
    // Ending on the best score counts as a record too.
    if (scoring.recordAtEnd()) {
        reportHighScoreToGameCenter(scoring.highScore());
        settings::write(settings::KEY_HIGH_SCORE, scoring.highScore());
        settings::write(settings::KEY_HIGH_SCORE_COUNT, scoring.highScoreCount());
    }
    playSoundEffect("res/sound/lose.mp3");
    round.setState(STATE_OVER);
    hideAll(tray.previews());
    greyBoard(board);
    hideAll(tray.pieces());
}
