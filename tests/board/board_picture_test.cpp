#include "board/board_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/release_pool.h"
#include "engine/scene/draw_list.h"
#include "engine/scene/sprite.h"

namespace {

// A board picture of 4 slots a side, 10 pixels apart, under a holder, cut into pieces.
struct CutPicture {
    explicit CutPicture(eng::Texture* texture) {
        holder->retain();
        eng::Sprite* picture =
            eng::Sprite::create(eng::SpriteFrame::create(texture, eng::Rect(2, 4, 48, 48)));
        picture->setCascadeOpacityEnabled(true);
        picture->setCascadeColorEnabled(true);
        holder->addChild(picture);
        cutBoardPicture(picture, 4, 10);
    }
    ~CutPicture() {
        holder->release();
        eng::ReleasePool::shared().drain();
    }

    std::vector<eng::DrawQuad> quads() const {
        eng::DrawList list;
        holder->visit(list, eng::AffineTransform::identity());
        return list.items();
    }

    eng::Node* holder = eng::Node::create();
};

// A picture drawn once and then changed draws what a picture cut after the change draws: the
// pieces follow every move, turn, scale and tint of what holds them.
TEST(BoardPicture, DrawsAfterAChangeWhatAPictureCutAfterItDraws) {
    const std::function<void(eng::Node*)> changes[] = {
        [](eng::Node* n) { n->setPosition(eng::Vec2(31, -7)); },
        [](eng::Node* n) { n->setScale(0.5f); },
        [](eng::Node* n) { n->setRotation(30); },
        [](eng::Node* n) { n->children()[0]->setOpacity(128); },
        [](eng::Node* n) {
            n->children()[0]->setColor({10, 200, 30});
        },
        [](eng::Node* n) { n->children()[0]->setOpacity(0); },
    };
    // Both pictures show one texture, kept through every drain of the release pool.
    eng::Texture* texture = eng::Texture::create("board.png", 64, 64);
    texture->retain();
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        CutPicture drawn(texture), fresh(texture);
        const std::vector<eng::DrawQuad> before = drawn.quads();
        ASSERT_EQ(before.size(), 16u);
        changes[i](drawn.holder);
        changes[i](fresh.holder);
        const std::vector<eng::DrawQuad> after = drawn.quads();
        EXPECT_EQ(after, fresh.quads());
        EXPECT_NE(after, before);
    }
    texture->release();
}

// The pieces lie edge to edge over the whole picture: the outer ones reach its edges, the inner
// ones meet halfway between slots.
TEST(BoardPicture, PiecesCoverThePictureEdgeToEdge) {
    CutPicture picture(eng::Texture::create("board.png", 64, 64));
    const std::vector<eng::DrawQuad> quads = picture.quads();
    ASSERT_EQ(quads.size(), 16u);
    float area = 0;
    for (const eng::DrawQuad& quad : quads) {
        const eng::Rect bounds =
            eng::Rect(quad.corners[0].x, quad.corners[0].y, quad.corners[2].x - quad.corners[0].x,
                      quad.corners[2].y - quad.corners[0].y);
        EXPECT_GE(bounds.minX(), -24.0f);
        EXPECT_LE(bounds.maxX(), 24.0f);
        area += bounds.size.width * bounds.size.height;
    }
    EXPECT_FLOAT_EQ(area, 48.0f * 48);
    // The first piece is the top-left one: from the picture's left edge to halfway between the
    // first two slots (4 + 10 pixels in).
    EXPECT_FLOAT_EQ(quads[0].corners[0].x, -24.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[2].x, -10.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[2].y, 24.0f);
}

}  // namespace
