#include "shell/keyboard_play.h"

#include <algorithm>
#include <optional>

#include "board/board.h"
#include "board/hint_search.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/scene/find_node.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "shell/focus_mark.h"
#include "shell/game_scene.h"
#include "shell/key_touch.h"

namespace {

// Where a piece whose placements complete no line starts: the middle of the board.
constexpr MapPos CENTRE_CELL{3, 4};
// In rotate mode a touched piece lifts once the finger has travelled more than 100 units; the
// keys' finger travels a little more at once, so that the piece lifts before it is carried.
constexpr float ROTATE_LIFT_NUDGE = 101;
// The frame around a carried piece, in the piece's own units.
constexpr float MARKER_BAND = 18;
constexpr float MARKER_GAP = 6;

}  // namespace

KeyboardPlay::~KeyboardPlay() {
    forget();
    if (marker_) {
        marker_->release();
    }
}

int KeyboardPlay::carriedSlot(const GameScene& scene) const {
    return stillCarried(scene) ? slot_ : -1;
}

void KeyboardPlay::pieceReplaced(Block* old, Block* fresh) {
    if (!piece_ || piece_ != old || !fresh) {
        return;
    }
    fresh->retain();
    piece_->release();
    piece_ = fresh;
    markCarried();
}

void KeyboardPlay::pieceTaken(const GameScene& scene) {
    if (!piece_ || stillCarried(scene)) {
        return;
    }
    const eng::Vec2 at = finger_;
    forget();
    // A cancel, not an end: with no piece held the board's end would still deal a tray and test
    // for the round's end in the middle of the game's change.
    eng::TouchDispatcher::shared().touchCancelled(KEY_TOUCH_ID, at);
}

bool KeyboardPlay::onKey(GameScene& scene, eng::Key key) {
    forgetStale(scene);
    switch (key) {
        case eng::KEY_1:
        case eng::KEY_2:
        case eng::KEY_3: {
            const int slot = int(key) - int(eng::KEY_1);
            return scene.rotateMode().active() ? tapSlot(scene, slot) : pickUp(scene, slot);
        }
        case eng::KEY_TAB:
            return pickUpNext(scene, 1);
        case eng::KEY_SHIFT_TAB:
            return pickUpNext(scene, -1);
        case eng::KEY_LEFT:
            return moveBy(scene, 0, -1);
        case eng::KEY_RIGHT:
            return moveBy(scene, 0, 1);
        case eng::KEY_UP:
            return moveBy(scene, -1, 0);
        case eng::KEY_DOWN:
            return moveBy(scene, 1, 0);
        case eng::KEY_ENTER:
        case eng::KEY_SPACE:
            if (!piece_) {
                return false;
            }
            putDown();
            return true;
        case eng::KEY_ESCAPE:
            if (!piece_) {
                return false;
            }
            sendHome();
            return true;
        case eng::KEY_R:
            return tapButton(scene, "btn_rotation");
        case eng::KEY_P:
            return tapButton(scene, "btn_pause");
    }
    return false;
}

bool KeyboardPlay::pickUp(GameScene& scene, int slot) {
    if (piece_ && slot == slot_) {
        return true;
    }
    if (piece_) {
        sendHome();
    }
    Block* piece = scene.tray().piece(slot);
    // A piece the mouse holds stays the mouse's.
    if (!piece || scene.heldPiece().piece()) {
        return false;
    }
    const eng::Vec2 start = piece->worldPosition();
    eng::TouchDispatcher& touches = eng::TouchDispatcher::shared();
    touches.touchBegan(KEY_TOUCH_ID, start);
    if (scene.heldPiece().piece() != piece) {
        // The board refused the touch (a locked board, a round that is over).
        touches.touchEnded(KEY_TOUCH_ID, start);
        return false;
    }
    piece->retain();
    piece_ = piece;
    slot_ = slot;
    lastSlot_ = slot;
    finger_ = start;
    if (!piece->isLifted) {
        finger_ += eng::Vec2(0, ROTATE_LIFT_NUDGE);
        touches.touchMoved(KEY_TOUCH_ID, finger_);
    }
    const std::optional<HintSpot> hint =
        findHintSpot(scene.board(), scene.tray(), scene.round().state(), slot, slot);
    moveAnchorTo(scene, hint ? hint->cell : CENTRE_CELL);
    markCarried();
    return true;
}

bool KeyboardPlay::pickUpNext(GameScene& scene, int step) {
    // On from the slot carried last, so that Tab after a return home offers the next piece.
    const int from = lastSlot_ >= 0 ? lastSlot_ : (step > 0 ? -1 : GameScene::TRAY_SLOTS);
    for (int i = 1; i <= GameScene::TRAY_SLOTS; ++i) {
        const int slot = ((from + step * i) % GameScene::TRAY_SLOTS + GameScene::TRAY_SLOTS) %
                         GameScene::TRAY_SLOTS;
        if (scene.tray().piece(slot)) {
            return pickUp(scene, slot);
        }
    }
    return false;
}

bool KeyboardPlay::tapSlot(GameScene& scene, int slot) {
    if (piece_) {
        sendHome();
    }
    Block* piece = scene.tray().piece(slot);
    if (!piece) {
        return false;
    }
    tapAt(piece->worldPosition());
    return true;
}

bool KeyboardPlay::moveBy(GameScene& scene, int rows, int columns) {
    if (!piece_) {
        return false;
    }
    const int last = scene.board().size() - 1;
    const MapPos cell{std::clamp(cell_.column + columns, 0, last),
                      std::clamp(cell_.row + rows, 0, last)};
    if (cell != cell_) {
        moveAnchorTo(scene, cell);
    }
    return true;
}

void KeyboardPlay::moveAnchorTo(GameScene& scene, MapPos cell) {
    // The piece follows the finger by the finger's movement, so the finger moves by the way
    // from the piece's anchor to the cell's centre.
    finger_ += scene.board().centre(cell.row, cell.column) - piece_->worldPosition();
    cell_ = cell;
    eng::TouchDispatcher::shared().touchMoved(KEY_TOUCH_ID, finger_);
}

void KeyboardPlay::putDown() {
    const eng::Vec2 at = finger_;
    forget();
    eng::TouchDispatcher::shared().touchEnded(KEY_TOUCH_ID, at);
}

void KeyboardPlay::sendHome() {
    finger_ += piece_->trayPosition - piece_->worldPosition();
    eng::TouchDispatcher::shared().touchMoved(KEY_TOUCH_ID, finger_);
    putDown();
}

bool KeyboardPlay::tapButton(GameScene& scene, const char* name) {
    eng::Node* button = eng::findNode(&scene, name);
    if (!button || !button->isVisible()) {
        return false;
    }
    if (piece_) {
        sendHome();
    }
    tapAt(worldCentre(button));
    return true;
}

bool KeyboardPlay::stillCarried(const GameScene& scene) const {
    return piece_ && slot_ >= 0 && slot_ < GameScene::TRAY_SLOTS &&
           scene.heldPiece().piece() == piece_ && scene.tray().piece(slot_) == piece_;
}

void KeyboardPlay::forgetStale(const GameScene& scene) {
    if (piece_ && !stillCarried(scene)) {
        forget();
    }
}

void KeyboardPlay::forget() {
    if (marker_) {
        marker_->hide();
    }
    if (piece_) {
        piece_->release();
        piece_ = nullptr;
    }
    slot_ = -1;
}

void KeyboardPlay::markCarried() {
    // The cells' box in the piece's own space, which the frame keeps as the piece grows.
    eng::Rect box;
    bool first = true;
    for (int r = 0; r < Block::MATRIX_SIZE; ++r) {
        for (int c = 0; c < Block::MATRIX_SIZE; ++c) {
            const UBlock* cell = piece_->getCell(r, c);
            if (!cell) {
                continue;
            }
            const eng::Size size = cell->contentSize();
            const eng::Vec2 half(size.width * cell->scaleX() / 2, size.height * cell->scaleY() / 2);
            const eng::Vec2 low = cell->position() - half;
            const eng::Vec2 high = cell->position() + half;
            if (first) {
                box = eng::Rect(low, eng::Size(high.x - low.x, high.y - low.y));
                first = false;
                continue;
            }
            const float minX = std::min(box.minX(), low.x), minY = std::min(box.minY(), low.y);
            const float maxX = std::max(box.maxX(), high.x), maxY = std::max(box.maxY(), high.y);
            box = eng::Rect(minX, minY, maxX - minX, maxY - minY);
        }
    }
    if (!marker_) {
        marker_ = FocusMark::create();
        marker_->retain();
    }
    marker_->frame(piece_,
                   eng::Rect(box.minX() - MARKER_GAP, box.minY() - MARKER_GAP,
                             box.size.width + 2 * MARKER_GAP, box.size.height + 2 * MARKER_GAP),
                   MARKER_BAND);
}
