// Routes touches from a backend (or a test) to the touch listeners of the running scene's
// nodes. A new touch is offered front-most first, by drawing order; several listeners of one
// node in the order they were added. Moves, ends and cancels go only to the listeners that
// claimed the touch, in the order they claimed it.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "engine/input/touch.h"

namespace eng {

class Node;
class TouchListener;

class TouchDispatcher {
  public:
    static TouchDispatcher& shared();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Only visible, running nodes (with visible ancestors) of the running scene are offered the
    // touch. A began for an id that is still held first cancels the held one.
    void touchBegan(int id, Vec2 world);
    // Unknown ids (touches nobody claimed) are ignored.
    void touchMoved(int id, Vec2 world);
    void touchEnded(int id, Vec2 world);
    void touchCancelled(int id, Vec2 world);

    // Touches that some listener still holds.
    std::size_t heldTouchCount();
    // Drops every held touch without telling the listeners (tests, a scene reset).
    void reset();

  private:
    TouchDispatcher() = default;

    // A claim retains its listener and its node, so either may be removed by a handler.
    struct Claim {
        TouchListener* listener = nullptr;
        Node* node = nullptr;
    };
    struct HeldTouch {
        Touch touch;
        std::vector<Claim> claims;
    };
    enum Phase { PHASE_MOVED, PHASE_ENDED, PHASE_CANCELLED };

    void follow(int id, Vec2 world, Phase phase);
    // Claims whose node left the scene, or whose listener left its node, are dropped.
    void dropStaleClaims();
    static bool isLive(const Claim& claim);
    static void releaseClaims(std::vector<Claim>& claims);

    std::map<int, HeldTouch> held_;
};

}  // namespace eng
