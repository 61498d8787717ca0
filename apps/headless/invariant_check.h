// A check of what must hold after every event of a run, whatever the player did.
#pragma once

#include <optional>
#include <string>

namespace runner {

struct BrokenInvariant {
    // The invariant's short name, as the soak's documentation lists it.
    std::string invariant;
    // What was found, with the values.
    std::string detail;
};

class InvariantCheck {
  public:
    virtual ~InvariantCheck() = default;

    // `fingerUp` says that the runner's finger is lifted: every touch it made has ended.
    virtual std::optional<BrokenInvariant> check(bool fingerUp) = 0;
};

}  // namespace runner
