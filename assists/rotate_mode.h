// Rotate mode, the paid assist: while it is on a tap turns a tray piece a quarter turn, and the
// next drop ends it, charging PRICE only when a piece stands turned; cancelling puts the tray back
// as it was on entering. This is the mode's own state: whether it is on and the tray it saved.
#pragma once

#include <array>
#include <cstdint>

#include "pieces/block.h"

class RotateMode {
  public:
    // The coins the mode costs: the buttons' can-pay test, the game-over test's offer and the
    // charge all read it.
    static constexpr int PRICE = 1;
    static constexpr int SLOTS = 3;
    using Tray = Block* const[SLOTS];

    bool active() const { return active_; }
    // Turns the mode on, saving each tray piece's shape and cell colours.
    void enter(const Tray& tray);
    void leave() { active_ = false; }

    // Whether a piece saved on entering now stands in another shape.
    bool isTrayTurned(const Tray& tray) const;
    // Per slot, the piece on entering; only slots still saved hold it.
    bool isSaved(int slot) const { return savedSlots_[slot]; }
    std::int32_t savedShape(int slot) const { return savedShapeIds_[slot]; }
    const std::array<std::int32_t, Block::SLOT_COUNT>& savedColors(int slot) const {
        return savedColors_[std::size_t(slot)];
    }

    // Taken when a piece is dropped in the mode, before the drop: whether the tray stood turned,
    // which decides the price when the mode ends after the line check. The dropped piece's slot
    // is no longer saved.
    void noteDrop(const Tray& tray, int slot);
    bool dropTurned() const { return dropTurned_; }

    // The mode on or off without saving the tray: a test's starting point.
    void setActive(bool active) { active_ = active; }

  private:
    bool active_ = false;
    std::int32_t savedShapeIds_[SLOTS] = {};
    std::array<std::array<std::int32_t, Block::SLOT_COUNT>, SLOTS> savedColors_ = {};
    bool savedSlots_[SLOTS] = {};
    bool dropTurned_ = false;
};
