/*
 * Offers a new touch to listeners from the front-most node backwards and remembers, by touch id,
 * which of them claimed it; later events go to those claims alone. Handlers may change the scene
 * while they run, so listeners and nodes are retained around the calls and each claim is checked
 * again before use. Each public entry except `reset` first discards claims that are no longer
 * live. Every retain has one matching release, made through `releaseClaims`.
 */
#include "engine/input/touch_dispatcher.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/touch_listener.h"
#include "engine/scene/director.h"

namespace eng {

namespace {

bool isAttached(const Node* node, const TouchListener* listener) {
    const std::vector<Ref*>& listeners = node->listeners();
    return std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
}

}  // namespace

TouchDispatcher& TouchDispatcher::shared() {
    static TouchDispatcher dispatcher;
    return dispatcher;
}

void TouchDispatcher::touchBegan(int id, Vec2 world) {
    dropStaleClaims();
    if (held_.count(id)) {
        logf("touch %d began again while held; the held one is cancelled", id);
        // Cancelled at its last known location, so the listeners see a delta of zero.
        follow(id, held_[id].touch.location(), PHASE_CANCELLED);
    }
    Scene* scene = Director::shared().runningScene();
    if (!scene) {
        return;
    }

    // Every candidate is retained first: a handler may remove nodes that come later.
    std::vector<Claim> candidates;
    std::vector<Node*> nodes = nodesInDrawingOrder(scene);
    // Drawing order runs back to front, so walking it in reverse offers the touch to the
    // front-most node first.
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        for (Ref* ref : (*node)->listeners()) {
            if (auto* listener = dynamic_cast<TouchListener*>(ref)) {
                listener->retain();
                (*node)->retain();
                candidates.push_back(Claim{listener, *node});
            }
        }
    }

    HeldTouch held{Touch(id, world), {}};
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        Claim& candidate = candidates[i];
        // Checked at its turn and not while collecting, since an earlier handler may have disabled
        // or detached this listener.
        if (!candidate.listener->isEnabled() || !candidate.listener->onBegan ||
            !isLive(candidate)) {
            continue;
        }
        // A copy: the handler may replace its own callback.
        TouchBeganCallback began = candidate.listener->onBegan;
        // The handler gets its own copy, so changes it makes do not reach the held touch or the
        // next candidate.
        Touch touch = held.touch;
        if (!began(touch)) {
            continue;
        }
        held.claims.push_back(candidate);
        // Blanking the slot hands its retain over to `held.claims`; `releaseClaims` skips blank
        // slots, so the claim is not released here.
        candidate = Claim{};
        if (held.claims.back().listener->isSwallowTouches()) {
            break;
        }
    }
    releaseClaims(candidates);
    // A touch nobody claimed is not stored, and its later moves and end find no entry and do
    // nothing.
    if (!held.claims.empty()) {
        held_[id] = std::move(held);
    }
}

void TouchDispatcher::touchMoved(int id, Vec2 world) {
    follow(id, world, PHASE_MOVED);
}

void TouchDispatcher::touchEnded(int id, Vec2 world) {
    follow(id, world, PHASE_ENDED);
}

void TouchDispatcher::touchCancelled(int id, Vec2 world) {
    follow(id, world, PHASE_CANCELLED);
}

void TouchDispatcher::follow(int id, Vec2 world, Phase phase) {
    dropStaleClaims();
    auto it = held_.find(id);
    if (it == held_.end()) {
        return;
    }
    it->second.touch.moveTo(world);
    Touch touch = it->second.touch;

    // The claims of this event, each retained for the call: handlers may remove their node, end
    // other touches or begin new ones.
    std::vector<Claim> claims;
    // A move leaves the touch held, so the copied claims need retains of their own. An end or
    // cancel takes over the stored claims with their retains and erases the entry before any
    // handler runs, so handlers already see the touch as gone.
    if (phase == PHASE_MOVED) {
        claims = it->second.claims;
        for (Claim& claim : claims) {
            claim.listener->retain();
            claim.node->retain();
        }
    } else {
        claims = std::move(it->second.claims);
        held_.erase(it);
    }

    for (Claim& claim : claims) {
        // If the first claimant's handler removes the second one's node, the second is skipped.
        if (!isLive(claim)) {
            continue;
        }
        TouchCallback callback = phase == PHASE_MOVED   ? claim.listener->onMoved
                                 : phase == PHASE_ENDED ? claim.listener->onEnded
                                                        : claim.listener->onCancelled;
        if (callback) {
            Touch copy = touch;
            callback(copy);
        }
    }
    releaseClaims(claims);
}

std::size_t TouchDispatcher::heldTouchCount() {
    dropStaleClaims();
    return held_.size();
}

void TouchDispatcher::reset() {
    std::map<int, HeldTouch> held;
    // The map is emptied before anything is released, so code run by a dying node finds no held
    // touches.
    held.swap(held_);
    for (auto& [id, touch] : held) {
        releaseClaims(touch.claims);
    }
}

void TouchDispatcher::dropStaleClaims() {
    std::vector<Claim> stale;
    for (auto it = held_.begin(); it != held_.end();) {
        std::vector<Claim>& claims = it->second.claims;
        for (auto claim = claims.begin(); claim != claims.end();) {
            if (isLive(*claim)) {
                ++claim;
            } else {
                // The copy carries the existing retain; erasing a claim releases nothing, as it
                // holds plain pointers.
                stale.push_back(*claim);
                claim = claims.erase(claim);
            }
        }
        it = claims.empty() ? held_.erase(it) : std::next(it);
    }
    // Released after the walk: a dying node may run code that reaches the dispatcher.
    releaseClaims(stale);
}

bool TouchDispatcher::isLive(const Claim& claim) {
    // Reading the node is possible even after it left the scene, because the claim still retains
    // it.
    return claim.node->isRunning() && isAttached(claim.node, claim.listener);
}

void TouchDispatcher::releaseClaims(std::vector<Claim>& claims) {
    std::vector<Claim> released;
    // Emptying the caller's list first means that code run by a release cannot meet these claims
    // there again.
    released.swap(claims);
    for (Claim& claim : released) {
        if (claim.listener) {
            claim.listener->release();
            claim.node->release();
        }
    }
}

}  // namespace eng
