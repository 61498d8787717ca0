// Counters kept in the key-value store stop at the limits of their 32-bit type instead of
// wrapping: a wrapped count would be saved, and come back wrong on every later launch.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

constexpr std::int32_t addToCounter(std::int32_t counter, std::int64_t amount) {
    using Limits = std::numeric_limits<std::int32_t>;
    const std::int64_t sum =
        std::int64_t(counter) + std::clamp<std::int64_t>(amount, Limits::min(), Limits::max());
    return std::int32_t(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max()));
}
