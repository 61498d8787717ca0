// Intrusive reference counting for everything that lives in the node tree. A new object starts
// with one reference; `autorelease` hands that reference to the release pool, which drops it at
// the end of the frame unless someone (a parent, a cache) retained the object meanwhile.
#pragma once

#include <utility>

namespace eng {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Gives the caller's reference to the release pool.
    Ref* autorelease();
    unsigned referenceCount() const { return referenceCount_; }

  protected:
    Ref() = default;
    virtual ~Ref();

  private:
    unsigned referenceCount_ = 1;
};

// Two-phase creation: construct, then run `init(args...)`, which reports success. A failed
// set-up destroys the object and yields null; a good one is autoreleased.
template <class T, class... Args>
T* createObject(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
