// The end-of-frame release pool: objects handed to it lose one reference when the frame ends.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

class ReleasePool {
  public:
    static ReleasePool& shared();

    void add(Ref* object);
    // Releases every object added so far, once per time it was added. Objects released here may
    // autorelease others while they die; those are released in the same drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

}  // namespace eng
