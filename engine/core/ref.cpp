/*
 * Counts references and deletes the object at zero; autorelease leaves the count unchanged and
 * only queues a later release.
 */
#include "engine/core/ref.h"

#include <cassert>

#include "engine/core/release_pool.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain of a released object");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release of a released object");
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    ReleasePool::shared().add(this);
    return this;
}

}  // namespace eng
