// The one pseudo-random engine every random draw of the game uses: MT19937, seeded once per
// process from the operating system's random device. Tests reseed it to replay a run.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

std::mt19937& randomEngine();
void reseedRandom(std::uint32_t seed);
// Uniform over the closed range [low, high]; `low` when high < low.
int randomInt(int low, int high);
// Uniform over [0, 1).
float random01();

}  // namespace eng
