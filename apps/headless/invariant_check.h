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

    // `fingersDown`: the fingers whose touches have begun and not yet ended (the runner's own,
    // or a recorded session's, which a phone may give several).
    virtual std::optional<BrokenInvariant> check(int fingersDown) = 0;
};

}  // namespace runner
