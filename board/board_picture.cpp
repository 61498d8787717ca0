/*
 * Splits one board sprite into a grid of child sprites, one per cell, all sharing its texture. The
 * cut positions are computed first, then the parent is emptied and the pieces laid around its
 * centre. Neighbours share their edges, so the pieces cover the picture without gap or overlap.
 */
#include "board/board_picture.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/scene/sprite.h"

void cutBoardPicture(eng::Node* picture, int cellsPerSide, float cellSize) {
    auto* sprite = dynamic_cast<eng::Sprite*>(picture);
    eng::SpriteFrame* whole = sprite ? sprite->spriteFrame() : nullptr;
    // A null node or one that is not a sprite also ends here, left unchanged.
    if (!whole || cellsPerSide <= 0) {
        eng::logLine("board picture: no picture to cut; drawn whole");
        return;
    }
    const eng::Rect area = whole->rect();
    const float marginX = (area.size.width - cellSize * float(cellsPerSide)) / 2;
    const float marginY = (area.size.height - cellSize * float(cellsPerSide)) / 2;
    // Where the pieces meet, in the picture's pixels from its top-left: halfway between slots.
    auto edges = [cellsPerSide, cellSize](float margin, float length) {
        // The outer pieces take in the margin: width 100 with 8 cells of 12 gives margin 2 and
        // edges 0, 14, 26 ... 86, 100.
        std::vector<float> at{0};
        for (int k = 1; k < cellsPerSide; ++k) {
            at.push_back(margin + cellSize * float(k));
        }
        at.push_back(length);
        return at;
    };
    const std::vector<float> xs = edges(marginX, area.size.width);
    const std::vector<float> ys = edges(marginY, area.size.height);

    eng::SpriteFrame* frame = whole;
    // Keeps the frame alive once the sprite lets go of it, as the loop still reads its texture.
    frame->retain();
    // The node stays where the layout put it, showing nothing itself: its pieces are its children,
    // placed from its centre.
    sprite->setSpriteFrame(nullptr);
    sprite->setContentSize(eng::Size(0, 0));
    for (int row = 0; row < cellsPerSide; ++row) {
        for (int column = 0; column < cellsPerSide; ++column) {
            const float x0 = xs[column], x1 = xs[column + 1];
            const float y0 = ys[row], y1 = ys[row + 1];
            eng::Sprite* piece = eng::Sprite::create(eng::SpriteFrame::create(
                frame->texture(),
                eng::Rect(area.origin.x + x0, area.origin.y + y0, x1 - x0, y1 - y0)));
            // Rows count downwards but node y grows upwards, hence the opposite signs.
            piece->setPosition(
                eng::Vec2((x0 + x1 - area.size.width) / 2, (area.size.height - y0 - y1) / 2));
            sprite->addChild(piece);
        }
    }
    frame->release();
}
