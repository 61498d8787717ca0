#include "engine/core/random.h"

namespace eng {

std::mt19937& randomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void reseedRandom(std::uint32_t seed) {
    randomEngine().seed(seed);
}

// The draws are written out rather than taken from <random>'s distributions, whose algorithms
// differ between standard libraries: a seed must replay the same game on every build.
int randomInt(int low, int high) {
    if (high <= low) {
        return low;
    }
    const std::uint64_t span = std::uint64_t(std::int64_t(high) - low) + 1;
    const std::uint64_t range = std::uint64_t(1) << 32;
    const std::uint64_t limit = range - range % span;
    std::uint64_t draw;
    do {
        draw = randomEngine()();
    } while (draw >= limit);
    return int(std::int64_t(low) + std::int64_t(draw % span));
}

float random01() {
    return float(randomEngine()() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace eng
