// The weights by which the generator deals shapes, one table per score bracket. A row is one
// group: its weight, then the shape ids that share it, each as likely as the others.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <span>

namespace weights {

inline constexpr int MAX_IDS_PER_GROUP = 4;

struct GroupIds {
    // Counts every id given, so that a check over the tables catches a row longer than the
    // storage instead of losing ids silently.
    constexpr GroupIds(std::initializer_list<int> list) : count(int(list.size())) {
        int slot = 0;
        for (int id : list) {
            if (slot < MAX_IDS_PER_GROUP) {
                ids[std::size_t(slot)] = id;
            }
            ++slot;
        }
    }

    int count = 0;
    std::array<int, MAX_IDS_PER_GROUP> ids = {};
};

struct GroupRow {
    int weight = 0;
    GroupIds ids = {};
};

struct Bracket {
    // The highest score that still uses this table.
    int maxScore = 0;
    std::span<const GroupRow> rows;
};

// clang-format off
inline constexpr GroupRow upTo999[] = {
    {4, {27, 26}}, {3, {4}}, {4, {1, 2}}, {1, {33}}, {2, {5, 8}}, {4, {9}}, {1, {34}}, {1, {0}},
};

inline constexpr GroupRow upTo1999[] = {
    {2, {28}}, {4, {27, 26}}, {5, {3, 4}}, {4, {1, 2}}, {1, {33}}, {3, {5, 8}}, {4, {9}},
    {1, {34}}, {1, {0}}, {1, {25}},
};

inline constexpr GroupRow upTo2999[] = {
    {2, {29, 28}}, {5, {27, 26}}, {5, {3, 4}}, {4, {1, 2}}, {1, {33}}, {3, {5, 8}}, {5, {9}},
    {2, {34}}, {1, {0}}, {2, {18, 25}}, {1, {10}},
};

inline constexpr GroupRow upTo3999[] = {
    {2, {29, 28}}, {5, {27, 26}}, {5, {3, 4}}, {4, {1, 2}}, {2, {33, 31}}, {4, {5, 6, 7, 8}},
    {5, {9}}, {2, {34}}, {1, {0}}, {2, {12, 25}}, {1, {10}}, {1, {17}},
};

inline constexpr GroupRow from4000[] = {
    {2, {28, 29}}, {5, {26, 27}}, {5, {3, 4}}, {4, {1, 2}}, {2, {31, 33}}, {4, {5, 6, 7, 8}},
    {5, {9}}, {3, {34}}, {1, {0}}, {2, {12, 25}}, {1, {10}}, {2, {15, 16}},
};
// clang-format on

// In ascending order of maxScore; the first bracket whose maxScore is at least the score is used,
// so every negative score takes the first table.
inline constexpr Bracket brackets[] = {
    {999, upTo999}, {1999, upTo1999}, {2999, upTo2999}, {3999, upTo3999}, {INT_MAX, from4000},
};

}  // namespace weights
