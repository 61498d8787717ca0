// The order in which the tree draws (and offers touches), and the quads sprites put in the draw
// list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/sprite_frame.h"
#include "engine/core/log.h"
#include "tests/engine/scene/director_fixture.h"

namespace eng::testing {
namespace {

using DrawingOrder = DirectorTest;

// Reduces the nodes to their names, so an order can be compared and printed as text.
std::vector<std::string> namesInDrawingOrder(Node* root) {
    std::vector<std::string> names;
    for (Node* node : nodesInDrawingOrder(root)) {
        names.push_back(node->name());
    }
    return names;
}

// Adds an empty node under the parent with this local z and returns it, so that the caller can
// hang more nodes below it.
Node* named(Node* parent, std::string name, int z) {
    Node* node = Node::create();
    parent->addChild(node, z, std::move(name));
    return node;
}

// Children with negative z come before their parent, lowest first, and the rest follow it. Each
// child brings its whole subtree along, so a node's z ranks it only among its siblings.
TEST_F(DrawingOrder, NegativeZBeforeTheParentTiesByInsertionInvisibleSkipped) {
    Node* root = Node::create();
    root->setName("root");
    named(root, "front", 3);
    Node* a = named(root, "a", 0);
    named(root, "back", -1);
    named(root, "b", 0);
    named(root, "furthest back", -5);
    named(a, "a-under", -1);
    // Its z of 1 is higher than b's 0, but it still draws before b because it belongs to a's
    // subtree.
    named(a, "a-over", 1);
    Node* hidden = named(root, "hidden", 1);
    named(hidden, "under hidden", 0);
    // Hiding the node takes its visible child out of the order too.
    hidden->setVisible(false);
    EXPECT_EQ(namesInDrawingOrder(root),
              (std::vector<std::string>{"furthest back", "back", "root", "a-under", "a", "a-over",
                                        "b", "front"}));
    // The tree was never part of a scene; the frame lets the release pool free it.
    runFrames(1);
}

TEST_F(DrawingOrder, HigherGlobalZDrawsAfterEverythingLowerAndKeepsTreeOrderOtherwise) {
    Node* root = Node::create();
    root->setName("root");
    Node* a = named(root, "a", 0);
    Node* aChild = named(a, "a-child", 0);
    named(root, "b", 0);
    Node* c = named(root, "c", 0);
    // Takes the node out of its parent's place in the order: it now draws after c, whose global z
    // is 1.
    aChild->setGlobalZOrder(2);
    c->setGlobalZOrder(1);
    Node* behind = named(root, "behind", 5);
    // The global value wins over the local z of 5, so this node draws even before the root.
    behind->setGlobalZOrder(-1);
    EXPECT_EQ(namesInDrawingOrder(root),
              (std::vector<std::string>{"behind", "root", "a", "b", "c", "a-child"}));
    runFrames(1);
}

TEST_F(DrawingOrder, DirectorDrawsTheRunningSceneInTheSameOrder) {
    Scene* scene = startScene();
    std::vector<Sprite*> sprites;
    for (int z : {2, -1, 0, 2}) {
        Sprite* sprite = Sprite::create();
        sprite->setContentSize({10, 10});
        // The red value records the order of creation: 0, 10, 20, 30. Sorted by z (2, -1, 0, 2)
        // that gives 10, 20, 0, 30, with the two at z 2 kept as they were added.
        sprite->setColor({(unsigned char)(10 * sprites.size()), 0, 0});
        scene->addChild(sprite, z);
        sprites.push_back(sprite);
    }
    Sprite* hidden = Sprite::create();
    hidden->setContentSize({10, 10});
    hidden->setVisible(false);
    // If it were drawn, the list of reds would have a fifth entry.
    scene->addChild(hidden);
    runFrames(1);
    std::vector<int> reds;
    for (const DrawQuad& quad : director().drawList().items()) {
        reds.push_back(quad.color.r);
    }
    EXPECT_EQ(reds, (std::vector<int>{10, 20, 0, 30}));
}

// Corners run from the content's bottom-left to bottom-right, top-right and top-left, as they were
// before any turning. The trace names the corner that failed.
void expectCorners(const DrawQuad& quad, const Vec2 (&expected)[4]) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(quad.corners[i].x, expected[i].x, 1e-3);
        EXPECT_NEAR(quad.corners[i].y, expected[i].y, 1e-3);
    }
}

TEST_F(DrawingOrder, RotatedScaledAnchoredSpriteHasItsWorldCorners) {
    Scene* scene = startScene();
    Texture* texture = Texture::create("sheet.png", 100, 100);
    // Given in the sheet's pixels: 40 × 20, starting 10 from the left and 30 from the top.
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(10, 30, 40, 20));
    Node* holder = Node::create();
    holder->setPosition(50, 100);
    scene->addChild(holder);
    Sprite* sprite = Sprite::create(frame);
    EXPECT_EQ(sprite->contentSize(), Size(40, 20));
    sprite->setPosition(50, 100);
    sprite->setScale(2);
    sprite->setRotation(90);
    sprite->setColor({10, 20, 30});
    sprite->setOpacity(128);
    holder->addChild(sprite);
    runFrames(1);

    ASSERT_EQ(director().drawList().size(), 1u);
    const DrawQuad& quad = director().drawList().items()[0];
    EXPECT_EQ(quad.texture, texture);
    // Centre (100, 200); the 80 × 40 content turned clockwise stands 40 wide and 80 high, its
    // bottom-left corner now at the top-left.
    expectCorners(quad, {{80, 240}, {80, 160}, {120, 160}, {120, 240}});
    // Pixels divided by the sheet's 100: u runs from 0.1 to 0.5 and v from 0.3 at the top to 0.5
    // at the bottom. The bottom-left corner comes first, so it has the larger v. Turning the
    // sprite moves its corners but not these values.
    const Vec2 uv[4] = {{0.1f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.3f}, {0.1f, 0.3f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(quad.texCoords[i].x, uv[i].x, 1e-6);
        EXPECT_NEAR(quad.texCoords[i].y, uv[i].y, 1e-6);
    }
    // The opacity arrives as the alpha of the quad's colour.
    EXPECT_EQ(quad.color, (Color4B{10, 20, 30, 128}));
}

TEST_F(DrawingOrder, FlippedSpritesMirrorTheirTextureCoordinates) {
    struct Case {
        bool flipX, flipY;
        Vec2 bottomLeft, topRight;
    };
    // Flipping in x swaps the left and right u, flipping in y the upper and lower v. Two opposite
    // corners are enough to tell the four cases apart.
    const Case cases[] = {{false, false, {0, 1}, {1, 0}},
                          {true, false, {1, 1}, {0, 0}},
                          {false, true, {0, 0}, {1, 1}},
                          {true, true, {1, 0}, {0, 1}}};
    Texture* texture = Texture::create("whole.png", 8, 8);
    // The frame covers the whole texture, so the coordinates are exactly 0 or 1 and can be
    // compared without a tolerance.
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, 8, 8));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flipX) + std::to_string(c.flipY));
        Sprite* sprite = Sprite::create(frame);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        DrawList list;
        // Visiting the sprite directly with the identity needs no scene, and a new list in each
        // pass holds only this sprite's quad.
        sprite->visit(list, AffineTransform::identity());
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.items()[0].texCoords[0], c.bottomLeft);
        EXPECT_EQ(list.items()[0].texCoords[2], c.topRight);
    }
    runFrames(1);
}

TEST_F(DrawingOrder, SpriteWithoutFrameDrawsASolidQuadOfItsColour) {
    LogCapture log;
    Sprite* sprite = Sprite::create(nullptr);
    // A null frame is reported in the log, but the sprite is still created and usable.
    EXPECT_TRUE(log.contains("no frame"));
    sprite->setContentSize({30, 10});
    // With the anchor at the bottom-left the position is that corner, so the quad runs from (5, 5)
    // to (35, 15).
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(5, 5);
    sprite->setColor({200, 0, 0});
    DrawList list;
    sprite->visit(list, AffineTransform::identity());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.items()[0].texture, nullptr);
    EXPECT_EQ(list.items()[0].color, (Color4B{200, 0, 0, 255}));
    expectCorners(list.items()[0], {{5, 5}, {35, 5}, {35, 15}, {5, 15}});

    // Nothing to see: no quad.
    sprite->setOpacity(0);
    // Visiting adds to the list, so without this the quad from before would still be counted.
    list.clear();
    sprite->visit(list, AffineTransform::identity());
    EXPECT_EQ(list.size(), 0u);
    runFrames(1);
}

// Each channel is multiplied and divided by 255, dropping the fraction: opacity 128 × 200 / 255
// gives 100. Opacity and colour have separate switches on the parent, so all four combinations are
// tried.
TEST_F(DrawingOrder, CascadingMultipliesDisplayedOpacityAndColourIntoChildren) {
    struct Case {
        bool cascadeOpacity, cascadeColor;
        unsigned char childOpacity;
        Color3B childColor;
    };
    // Parent opacity 128 and colour (255, 128, 0); child opacity 200 and colour (100, 200, 255).
    const Case cases[] = {{false, false, 200, {100, 200, 255}},
                          {true, false, 100, {100, 200, 255}},
                          {false, true, 200, {100, 100, 0}},
                          {true, true, 100, {100, 100, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cascadeOpacity) + std::to_string(c.cascadeColor));
        Node* grandparent = Node::create();
        // Cascading is left at its default here, so this low value must not reach the child; if it
        // did, the expected opacities of 200 and 100 would be far lower.
        grandparent->setOpacity(10);
        Node* parent = Node::create();
        grandparent->addChild(parent);
        parent->setOpacity(128);
        parent->setColor({255, 128, 0});
        parent->setCascadeOpacityEnabled(c.cascadeOpacity);
        parent->setCascadeColorEnabled(c.cascadeColor);
        Sprite* child = Sprite::create();
        child->setContentSize({1, 1});
        child->setOpacity(200);
        child->setColor({100, 200, 255});
        parent->addChild(child);
        EXPECT_EQ(child->displayedOpacity(), c.childOpacity);
        EXPECT_EQ(child->displayedColor(), c.childColor);
        DrawList list;
        // Draws the child alone, without visiting its parent, so the quad's colour must come from
        // the displayed values the child already holds.
        child->draw(list, AffineTransform::identity());
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.items()[0].color,
                  (Color4B{c.childColor.r, c.childColor.g, c.childColor.b, c.childOpacity}));
    }
    runFrames(1);
}

}  // namespace
}  // namespace eng::testing
