#include "engine/core/release_pool.h"

#include <algorithm>

#include "engine/core/ref.h"

namespace eng {

ReleasePool& ReleasePool::shared() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void ReleasePool::drain() {
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) {
            object->release();
        }
        // The list keeps its room for the next frame's objects, unless releasing made new ones.
        if (objects_.empty()) {
            batch.clear();
            objects_.swap(batch);
        }
    }
}

bool ReleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace eng
