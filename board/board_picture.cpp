#include "board/board_picture.h"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/draw_list.h"
#include "engine/scene/sprite.h"

namespace {

// One slot's piece of the picture: its place in the node that draws it, its size, and its area of
// the picture's texture (0..1, from the top-left).
struct SlotPiece {
    eng::AffineTransform toParent;
    eng::Size size;
    eng::Rect uv;
};

// Draws every piece as the sprite of its own it would otherwise be, a quad each, in the same
// order. One node instead of one per piece: the pieces never move against each other, and 64
// nodes more made every frame's walk of the tree and every touch's look for a listener longer.
class SlotPieces : public eng::Node {
  public:
    static SlotPieces* create(eng::SpriteFrame* whole, std::vector<SlotPiece> pieces) {
        return eng::createObject<SlotPieces>(whole, std::move(pieces));
    }
    bool init(eng::SpriteFrame* whole, std::vector<SlotPiece> pieces) {
        if (!Node::init()) {
            return false;
        }
        whole_ = whole;
        whole_->retain();
        pieces_ = std::move(pieces);
        return true;
    }
    ~SlotPieces() override {
        if (whole_) {
            whole_->release();
        }
    }

    void draw(eng::DrawList& list, const eng::AffineTransform& toWorld) override {
        const eng::Color3B color = displayedColor();
        const eng::Color4B tint{color.r, color.g, color.b, displayedOpacity()};
        // The board stays put for whole rounds: the quads of the last frame are reused while the
        // transform and the tint are the same to the bit, so they are exactly what the pieces'
        // own sprites would give.
        if (!quadsFresh_ || std::memcmp(&toWorld, &quadsToWorld_, sizeof toWorld) != 0 ||
            !(tint == quadsTint_)) {
            quads_.clear();
            if (tint.a != 0) {
                for (const SlotPiece& piece : pieces_) {
                    if (piece.size.width != 0 && piece.size.height != 0) {
                        quads_.push_back(
                            eng::quadForRect(toWorld.after(piece.toParent),
                                             eng::Rect(0, 0, piece.size.width, piece.size.height),
                                             whole_->texture(), piece.uv, tint));
                    }
                }
            }
            quadsToWorld_ = toWorld;
            quadsTint_ = tint;
            quadsFresh_ = true;
        }
        for (const eng::DrawQuad& quad : quads_) {
            list.add(quad);
        }
    }

  private:
    eng::SpriteFrame* whole_ = nullptr;
    std::vector<SlotPiece> pieces_;
    std::vector<eng::DrawQuad> quads_;
    bool quadsFresh_ = false;
    eng::AffineTransform quadsToWorld_;
    eng::Color4B quadsTint_;
};

}  // namespace

void cutBoardPicture(eng::Node* picture, int cellsPerSide, float cellSize) {
    auto* sprite = dynamic_cast<eng::Sprite*>(picture);
    eng::SpriteFrame* whole = sprite ? sprite->spriteFrame() : nullptr;
    if (!whole || cellsPerSide <= 0) {
        eng::logLine("board picture: no picture to cut; drawn whole");
        return;
    }
    const eng::Rect area = whole->rect();
    const float marginX = (area.size.width - cellSize * float(cellsPerSide)) / 2;
    const float marginY = (area.size.height - cellSize * float(cellsPerSide)) / 2;
    // Where the pieces meet, in the picture's pixels from its top-left: halfway between slots.
    auto edges = [cellsPerSide, cellSize](float margin, float length) {
        std::vector<float> at{0};
        for (int k = 1; k < cellsPerSide; ++k) {
            at.push_back(margin + cellSize * float(k));
        }
        at.push_back(length);
        return at;
    };
    const std::vector<float> xs = edges(marginX, area.size.width);
    const std::vector<float> ys = edges(marginY, area.size.height);

    const float textureWidth = float(whole->texture()->width());
    const float textureHeight = float(whole->texture()->height());
    std::vector<SlotPiece> pieces;
    pieces.reserve(std::size_t(cellsPerSide) * std::size_t(cellsPerSide));
    for (int row = 0; row < cellsPerSide; ++row) {
        for (int column = 0; column < cellsPerSide; ++column) {
            const float x0 = xs[column], x1 = xs[column + 1];
            const float y0 = ys[row], y1 = ys[row + 1];
            const eng::Rect rect(area.origin.x + x0, area.origin.y + y0, x1 - x0, y1 - y0);
            // A sprite of the piece's own, never shown, so that the piece's transform is exactly
            // the one such a sprite is drawn with: centred, placed from the picture's centre.
            eng::Sprite* probe = eng::Sprite::create();
            probe->setContentSize(rect.size);
            probe->setPosition(
                eng::Vec2((x0 + x1 - area.size.width) / 2, (area.size.height - y0 - y1) / 2));
            pieces.push_back(
                {probe->nodeToParentTransform(), rect.size,
                 eng::Rect(rect.origin.x / textureWidth, rect.origin.y / textureHeight,
                           rect.size.width / textureWidth, rect.size.height / textureHeight)});
        }
    }
    // The node stays where the layout put it, showing nothing itself: its pieces are drawn by its
    // child, from its centre.
    SlotPieces* slots = SlotPieces::create(whole, std::move(pieces));
    sprite->setSpriteFrame(nullptr);
    sprite->setContentSize(eng::Size(0, 0));
    sprite->addChild(slots);
}
