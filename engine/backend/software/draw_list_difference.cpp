#include "engine/backend/software/draw_list_difference.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>

namespace eng {

namespace {

constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();

std::size_t quadHash(const DrawQuad& quad) {
    std::size_t hash = std::hash<const void*>()(quad.texture);
    auto mix = [&hash](std::uint32_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    };
    for (int i = 0; i < 4; ++i) {
        mix(std::bit_cast<std::uint32_t>(quad.corners[i].x));
        mix(std::bit_cast<std::uint32_t>(quad.corners[i].y));
        mix(std::bit_cast<std::uint32_t>(quad.texCoords[i].x));
        mix(std::bit_cast<std::uint32_t>(quad.texCoords[i].y));
    }
    mix(std::bit_cast<std::uint32_t>(quad.color));
    return hash;
}

// Where each quad of a run of a list stands, by its hash, in ascending order.
class Positions {
  public:
    Positions(const std::vector<DrawQuad>& quads, std::size_t first, std::size_t end)
        : quads_(quads) {
        for (std::size_t i = first; i < end; ++i) {
            byHash_[quadHash(quads[i])].push_back(i);
        }
    }
    // The first position from `from` on that holds a quad the same as `quad`; NONE if none.
    std::size_t next(const DrawQuad& quad, std::size_t from) const {
        auto found = byHash_.find(quadHash(quad));
        if (found == byHash_.end()) {
            return NONE;
        }
        const std::vector<std::size_t>& at = found->second;
        for (auto it = std::lower_bound(at.begin(), at.end(), from); it != at.end(); ++it) {
            if (sameQuad(quads_[*it], quad)) {
                return *it;
            }
        }
        return NONE;
    }

  private:
    const std::vector<DrawQuad>& quads_;
    std::unordered_map<std::size_t, std::vector<std::size_t>> byHash_;
};

}  // namespace

bool sameQuad(const DrawQuad& a, const DrawQuad& b) {
    if (a.texture != b.texture || !(a.color == b.color)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!(a.corners[i] == b.corners[i]) || !(a.texCoords[i] == b.texCoords[i])) {
            return false;
        }
    }
    return true;
}

PixelArea changedArea(const std::vector<DrawQuad>& before, const std::vector<DrawQuad>& after,
                      const AffineTransform& worldToPixel, const SDL_Rect& bounds) {
    PixelArea area;
    auto mark = [&](const DrawQuad& quad) { area.add(pixelBounds(quad, worldToPixel), bounds); };

    // Most frames change a few quads amid many that stay: the shared ends are set aside first.
    std::size_t first = 0;
    while (first < before.size() && first < after.size() && sameQuad(before[first], after[first])) {
        ++first;
    }
    std::size_t endBefore = before.size();
    std::size_t endAfter = after.size();
    while (endBefore > first && endAfter > first &&
           sameQuad(before[endBefore - 1], after[endAfter - 1])) {
        --endBefore;
        --endAfter;
    }

    // In between, quads the lists share in order are kept where they meet again soonest; the
    // quads skipped over on either side are the changes. Any common run is exact; a shorter one
    // only repaints more.
    const Positions inBefore(before, first, endBefore);
    const Positions inAfter(after, first, endAfter);
    std::size_t i = first;
    std::size_t j = first;
    while (i < endBefore && j < endAfter) {
        if (sameQuad(before[i], after[j])) {
            ++i;
            ++j;
            continue;
        }
        const std::size_t againInBefore = inBefore.next(after[j], i);
        const std::size_t againInAfter = inAfter.next(before[i], j);
        const std::size_t skipBefore = againInBefore == NONE ? NONE : againInBefore - i;
        const std::size_t skipAfter = againInAfter == NONE ? NONE : againInAfter - j;
        if (skipBefore == NONE && skipAfter == NONE) {
            mark(before[i++]);
            mark(after[j++]);
        } else if (skipAfter <= skipBefore) {
            for (; j < againInAfter; ++j) {
                mark(after[j]);
            }
        } else {
            for (; i < againInBefore; ++i) {
                mark(before[i]);
            }
        }
    }
    for (; i < endBefore; ++i) {
        mark(before[i]);
    }
    for (; j < endAfter; ++j) {
        mark(after[j]);
    }
    return area;
}

}  // namespace eng
