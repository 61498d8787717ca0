#include "results/score_tick.h"

#include <cstdint>

ScoreTick nextScoreTick(int displayed, int score) {
    // In 64 bits: a label far below or above the score must not overflow the difference.
    const std::int64_t behind = std::int64_t(score) - displayed;
    const std::int64_t next = std::int64_t(displayed) + (behind > 11 ? 11 : 1);
    if (next > score) {
        return ScoreTick{score, true};
    }
    return ScoreTick{int(next), false};
}
