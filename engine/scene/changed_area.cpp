#include "engine/scene/changed_area.h"

#include <algorithm>
#include <limits>

namespace eng {

namespace {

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

// Rectangles that do not touch, at most MAX_CHANGED_AREAS of them.
class Areas {
  public:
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
        if (rects_.size() > MAX_CHANGED_AREAS) {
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

    std::vector<Rect> rects_;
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
                               const std::vector<DrawQuad>& after) {
    Areas changed;
    if (before.size() == after.size()) {
        // Quads that move, fade or turn keep their place in the list.
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (!(before[i] == after[i])) {
                changed.add(before[i]);
                changed.add(after[i]);
            }
        }
        return changed.take();
    }
    // Quads came or went: what lies between the common beginning and the common end changed.
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && before[head] == after[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    for (std::size_t i = head; i < before.size() - tail; ++i) {
        changed.add(before[i]);
    }
    for (std::size_t i = head; i < after.size() - tail; ++i) {
        changed.add(after[i]);
    }
    return changed.take();
}

}  // namespace eng
