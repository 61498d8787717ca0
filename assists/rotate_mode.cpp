/*
 * Takes a snapshot of the tray on entering and later compares shape ids with it, passing over
 * slots that were empty then or have been dropped from since.
 */
#include "assists/rotate_mode.h"

void RotateMode::enter(const Tray& tray) {
    active_ = true;
    for (int slot = 0; slot < SLOTS; ++slot) {
        const Block* piece = tray[slot];
        savedSlots_[slot] = piece != nullptr;
        if (piece) {
            savedColors_[std::size_t(slot)] = piece->getColorData();
            savedShapeIds_[slot] = piece->getShapeId();
        }
    }
}

bool RotateMode::isTrayTurned(const Tray& tray) const {
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (savedSlots_[slot] && tray[slot] && tray[slot]->getShapeId() != savedShapeIds_[slot]) {
            return true;
        }
    }
    return false;
}

void RotateMode::noteDrop(const Tray& tray, int slot) {
    // Judged before the slot is unmarked below; afterwards a turned piece that is itself being
    // dropped would not count.
    dropTurned_ = isTrayTurned(tray);
    if (slot >= 0 && slot < SLOTS) {
        savedSlots_[slot] = false;
    }
}
