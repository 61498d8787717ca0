// The tray: three slots, slot 0 on the left, each holding a piece to place with its two hidden
// companions on the board (the landing preview and the idle hint's outline), where each slot's
// marker lies, the colours a deal draws from and the scales a tray piece shows at.
#pragma once

#include <cstdint>
#include <vector>

#include "board/game_state.h"
#include "engine/core/geometry.h"
#include "pieces/block_state.h"

class Block;
class Board;

namespace eng {
class Node;
}  // namespace eng

class Tray {
  public:
    static constexpr int SLOTS = 3;
    using Pieces = Block* [SLOTS];

    // A slot's piece and companions; null where there is none.
    Block* piece(int slot) const { return pieces_[slot]; }
    Block* preview(int slot) const { return previews_[slot]; }
    Block* outline(int slot) const { return outlines_[slot]; }
    // The companion of a state: BLOCK_STATE_TIP is the landing preview, BLOCK_STATE_FRAME the
    // idle hint's outline.
    Block* companion(int slot, BLOCK_STATE state) const;
    void setPiece(int slot, Block* piece) { pieces_[slot] = piece; }
    void setPreview(int slot, Block* preview) { previews_[slot] = preview; }
    void setOutline(int slot, Block* outline) { outlines_[slot] = outline; }
    void setCompanion(int slot, BLOCK_STATE state, Block* companion);
    // Takes the slot's piece and both companions out of the tree; the slot is empty afterwards.
    void detachSlot(int slot);
    // The slot's piece, or a companion, taken out of the tree for another.
    void replacePiece(int slot, Block* fresh);
    void replaceCompanion(int slot, BLOCK_STATE state, Block* fresh);
    const Pieces& pieces() const { return pieces_; }
    const Pieces& previews() const { return previews_; }
    const Pieces& outlines() const { return outlines_; }
    bool isEmpty() const { return !pieces_[0] && !pieces_[1] && !pieces_[2]; }
    // The landing preview of the piece's slot; null for a piece of no slot.
    Block* previewOf(const Block& piece) const;

    // The first piece, from slot 0, whose pick-up square holds `point`: the same square for
    // every piece, so that a finger beside a small piece still takes it.
    Block* pieceAt(eng::Vec2 point) const;
    // Stops and hides every idle-hint outline.
    void hideOutlines();

    // A slot marker's world position, read from the layout when the screen is made.
    eng::Vec2 markerPosition(int slot) const { return markers_[slot]; }
    void setMarkerPosition(int slot, eng::Vec2 position) { markers_[slot] = position; }
    // Takes every slot marker's position from the layout's "preBlock0" to "preBlock2" below
    // `root`; a missing marker is logged and its position left as it was.
    void findMarkers(eng::Node* root);

    // Where a slot's piece rests in `layer`'s space: the slot marker, 22 units further right for
    // a piece of 2 or 4 columns.
    eng::Vec2 homeOf(int slot, const Block* piece, const eng::Node& layer) const;
    // Puts a fresh piece into the empty slot, at home in `layer`, with both companions.
    void seat(int slot, Block* piece, eng::Node& layer);
    // A deal is dealt again when it holds more than one 3 x 3 square or three alike pieces.
    bool needsRedeal() const;

    // The deal's colour pool, as a new round starts it.
    void resetColorPool() { colorPool_ = {2, 4, 4, 5, 5, 6, 6}; }
    const std::vector<std::int32_t>& colorPool() const { return colorPool_; }
    // A colour drawn by uniform index from the pool.
    int drawColor() const;

    // A piece resting in its slot, and its cells, at these scales; a lifted piece's cells at
    // unitScale().
    void setScales(float pieceScale, float pieceUnitScale, float unitScale);
    float pieceScale() const { return pieceScale_; }
    float pieceUnitScale() const { return pieceUnitScale_; }
    float unitScale() const { return unitScale_; }

    // Greys the slot's piece, which must be there, when its anchor fits on no cell centre of the
    // board, and hides its landing preview; false when it fits nowhere.
    bool greyUnlessItFits(int slot, const Board& board, GameState state);

    // Removes a piece from the tree without destroying it before the frame ends, so that a
    // caller still holding it may finish with it.
    static void detach(Block*& piece);

  private:
    Block*& companionSlot(int slot, BLOCK_STATE state) {
        return state == BLOCK_STATE_TIP ? previews_[slot] : outlines_[slot];
    }

    Pieces pieces_ = {};
    Pieces previews_ = {};
    Pieces outlines_ = {};
    eng::Vec2 markers_[SLOTS] = {};
    std::vector<std::int32_t> colorPool_;
    float pieceScale_ = 0;
    float pieceUnitScale_ = 0;
    float unitScale_ = 0;
};
