// One group of a loaded weight table: shapes that share a weight, and the running total the
// weighted draw compares against.
#pragma once

#include <cstdint>
#include <vector>

struct WeightBlockGroup {
    std::int32_t weight = 0;
    // Never empty once loaded.
    std::vector<std::int32_t> blockIds;
    // This group's weight plus the weights of every group before it.
    std::int32_t totalWeight = 0;
};
