// A set of pointers kept in one sorted vector. Nodes are paused and resumed by the hundred every
// time a piece is dropped; a node-based set allocated on every insertion, this one allocates only
// while it grows past its largest size so far.
#pragma once

#include <algorithm>
#include <vector>

namespace eng {

template <typename T>
class PointerSet {
  public:
    void insert(T* item) {
        auto at = std::lower_bound(items_.begin(), items_.end(), item);
        if (at == items_.end() || *at != item) {
            items_.insert(at, item);
        }
    }
    void erase(T* item) {
        auto at = std::lower_bound(items_.begin(), items_.end(), item);
        if (at != items_.end() && *at == item) {
            items_.erase(at);
        }
    }
    bool contains(T* item) const { return std::binary_search(items_.begin(), items_.end(), item); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }

  private:
    std::vector<T*> items_;
};

}  // namespace eng
