#include "engine/scene/changed_area.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

namespace eng {

namespace {

constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();

bool touch(const Rect& a, const Rect& b) {
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() &&
           b.minY() <= a.maxY();
}

Rect unite(const Rect& a, const Rect& b) {
    const float minX = std::min(a.minX(), b.minX());
    const float minY = std::min(a.minY(), b.minY());
    return {minX, minY, std::max(a.maxX(), b.maxX()) - minX, std::max(a.maxY(), b.maxY()) - minY};
}

float area(const Rect& rect) {
    return rect.size.width * rect.size.height;
}

// Rectangles that do not touch, at most `maxAreas` of them.
class Areas {
  public:
    explicit Areas(std::size_t maxAreas) : maxAreas_(std::max<std::size_t>(maxAreas, 1)) {}

    void add(const DrawQuad& quad) {
        const Rect bounds = quadBounds(quad);
        if (bounds.size.width > 0 && bounds.size.height > 0) {
            add(bounds);
        }
    }
    std::vector<Rect> take() { return std::move(rects_); }

  private:
    void add(Rect rect) {
        // Joining two may make the union touch a third.
        for (auto it = rects_.begin(); it != rects_.end();) {
            if (touch(*it, rect)) {
                rect = unite(*it, rect);
                rects_.erase(it);
                it = rects_.begin();
            } else {
                ++it;
            }
        }
        rects_.push_back(rect);
        if (rects_.size() > maxAreas_) {
            joinClosestPair();
        }
    }
    void joinClosestPair() {
        std::size_t first = 0;
        std::size_t second = 1;
        float leastGrowth = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                const float growth =
                    area(unite(rects_[i], rects_[j])) - area(rects_[i]) - area(rects_[j]);
                if (growth < leastGrowth) {
                    leastGrowth = growth;
                    first = i;
                    second = j;
                }
            }
        }
        const Rect joined = unite(rects_[first], rects_[second]);
        rects_.erase(rects_.begin() + std::ptrdiff_t(second));
        rects_.erase(rects_.begin() + std::ptrdiff_t(first));
        add(joined);
    }

    std::size_t maxAreas_;
    std::vector<Rect> rects_;
};

// Adding zero turns -0 into 0: the two compare equal, so they must hash alike.
std::uint32_t floatBits(float value) {
    const float zeroSigned = value + 0.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &zeroSigned, sizeof bits);
    return bits;
}

std::size_t quadHash(const DrawQuad& quad) {
    std::size_t hash = std::hash<const void*>()(quad.texture);
    auto mix = [&hash](std::uint32_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    };
    for (int i = 0; i < 4; ++i) {
        mix(floatBits(quad.corners[i].x));
        mix(floatBits(quad.corners[i].y));
        mix(floatBits(quad.texCoords[i].x));
        mix(floatBits(quad.texCoords[i].y));
    }
    mix(std::uint32_t(quad.color.r) << 24 | std::uint32_t(quad.color.g) << 16 |
        std::uint32_t(quad.color.b) << 8 | quad.color.a);
    return hash;
}

// Where each quad of a run of a list stands, by its hash, in ascending order: one sorted
// array, allocated once, where a map of lists cost an allocation per quad on every frame.
class Positions {
  public:
    Positions(const std::vector<DrawQuad>& quads, std::size_t first, std::size_t end)
        : quads_(quads) {
        byHash_.reserve(end - first);
        for (std::size_t i = first; i < end; ++i) {
            byHash_.emplace_back(quadHash(quads[i]), i);
        }
        std::sort(byHash_.begin(), byHash_.end());
    }
    // The first position from `from` on that holds a quad the same as `quad`; NONE if none.
    std::size_t next(const DrawQuad& quad, std::size_t from) const {
        const std::size_t hash = quadHash(quad);
        for (auto it = std::lower_bound(byHash_.begin(), byHash_.end(), std::pair(hash, from));
             it != byHash_.end() && it->first == hash; ++it) {
            if (quads_[it->second] == quad) {
                return it->second;
            }
        }
        return NONE;
    }

  private:
    const std::vector<DrawQuad>& quads_;
    // (hash, position) pairs.
    std::vector<std::pair<std::size_t, std::size_t>> byHash_;
};

}  // namespace

Rect quadBounds(const DrawQuad& quad) {
    float minX = quad.corners[0].x, maxX = minX;
    float minY = quad.corners[0].y, maxY = minY;
    for (const Vec2& corner : quad.corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

std::vector<Rect> changedAreas(const std::vector<DrawQuad>& before,
                               const std::vector<DrawQuad>& after, std::size_t maxAreas) {
    Areas changed(maxAreas);

    // Most frames change a few quads amid many that stay: the shared ends are set aside first.
    std::size_t first = 0;
    while (first < before.size() && first < after.size() && before[first] == after[first]) {
        ++first;
    }
    std::size_t endBefore = before.size();
    std::size_t endAfter = after.size();
    while (endBefore > first && endAfter > first && before[endBefore - 1] == after[endAfter - 1]) {
        --endBefore;
        --endAfter;
    }

    // In between, quads the lists share in order are kept where they meet again soonest, so a
    // quad that came or went in the middle adds only its own bounds; the quads skipped over on
    // either side are the changes. Any common run is exact; a shorter one only repaints more.
    const Positions inBefore(before, first, endBefore);
    const Positions inAfter(after, first, endAfter);
    std::size_t i = first;
    std::size_t j = first;
    while (i < endBefore && j < endAfter) {
        if (before[i] == after[j]) {
            ++i;
            ++j;
            continue;
        }
        const std::size_t againInBefore = inBefore.next(after[j], i);
        const std::size_t againInAfter = inAfter.next(before[i], j);
        const std::size_t skipBefore = againInBefore == NONE ? NONE : againInBefore - i;
        const std::size_t skipAfter = againInAfter == NONE ? NONE : againInAfter - j;
        if (skipBefore == NONE && skipAfter == NONE) {
            changed.add(before[i++]);
            changed.add(after[j++]);
        } else if (skipAfter <= skipBefore) {
            for (; j < againInAfter; ++j) {
                changed.add(after[j]);
            }
        } else {
            for (; i < againInBefore; ++i) {
                changed.add(before[i]);
            }
        }
    }
    for (; i < endBefore; ++i) {
        changed.add(before[i]);
    }
    for (; j < endAfter; ++j) {
        changed.add(after[j]);
    }
    return changed.take();
}

}  // namespace eng
