// Conversion between a node's own space, its parent's and the world's: anchor, scale and
// clockwise rotation about the anchor.
#include <gtest/gtest.h>

#include "tests/engine/scene/director_fixture.h"

namespace eng::testing {
namespace {

using NodeSpace = DirectorTest;

// Checks each axis on its own with an absolute tolerance of 1e-3, since rotation goes through
// float sines and cosines and seldom lands on whole numbers. The message of a failed axis prints
// the other one too, so a single failure shows both points in full.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "y " << actual.y << " expected " << expected.y;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "x " << actual.x << " expected " << expected.x;
}

TEST_F(NodeSpace, NodePointsMapToTheWorldThroughAnchorScaleAndRotation) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float scaleX, scaleY;
        float rotation;
        Vec2 nodePoint;
        Vec2 world;
        Rect boundingBox;
    };
    // The child sits at (10, 20) in a parent placed at (100, 50); its content is 40 × 20.
    const Case cases[] = {
        {"plain", {0, 0}, 1, 1, 0, {40, 20}, {150, 90}, {10, 20, 40, 20}},
        {"centred anchor", {0.5f, 0.5f}, 1, 1, 0, {0, 0}, {90, 60}, {-10, 10, 40, 20}},
        {"anchor point itself", {0.5f, 0.5f}, 1, 1, 0, {20, 10}, {110, 70}, {-10, 10, 40, 20}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2, 2, 0, {0, 0}, {70, 50}, {-30, 0, 80, 40}},
        {"quarter turn clockwise", {0, 0}, 1, 1, 90, {10, 0}, {110, 60}, {10, -20, 20, 40}},
        {"turned and stretched", {0.5f, 0.5f}, 2, 1, 90, {40, 20}, {120, 30}, {0, -20, 20, 80}},
        {"half turn", {0, 0}, 1, 1, 180, {40, 20}, {70, 50}, {-30, 0, 40, 20}},
    };
    // Traced for "turned and stretched": (40, 20) less the anchor point (20, 10) is (20, 10),
    // scaled to (40, 10), turned clockwise to (10, -40), moved by the position (10, 20) to (20,
    // -20), and by the parent to (120, 30).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setPosition(100, 50);
        // The parent has a size but keeps its default anchor. The expected points hold only if
        // that anchor is the (0, 0) corner, which puts the parent's origin at (100, 50).
        parent->setContentSize({200, 100});
        Node* child = Node::create();
        parent->addChild(child);
        child->setPosition(10, 20);
        child->setContentSize({40, 20});
        child->setAnchorPoint(c.anchor);
        child->setScale(c.scaleX, c.scaleY);
        child->setRotation(c.rotation);

        expectNear(child->convertToWorldSpace(c.nodePoint), c.world);
        // The inverse starts from the table's world point, not from the result above, so two
        // errors that cancel each other still show.
        expectNear(child->convertToNodeSpace(c.world), c.nodePoint);
        // The anchor is at `position` in the parent, whatever the scale and rotation.
        expectNear(child->worldPosition(), {110, 70});
        expectNear(child->convertToWorldSpaceAR({0, 0}), {110, 70});
        const Vec2 anchorInNode(c.anchor.x * 40, c.anchor.y * 20);
        expectNear(child->convertToNodeSpaceAR(c.world), c.nodePoint - anchorInNode);
        const Rect box = child->boundingBox();
        // The box is in the parent's space. For the quarter turn, 40 × 20 swings to x 0..20 and y
        // -40..0, and the position (10, 20) makes that (10, -20, 20, 40).
        expectNear(box.origin, c.boundingBox.origin);
        expectNear({box.size.width, box.size.height},
                   {c.boundingBox.size.width, c.boundingBox.size.height});
    }
    runFrames(1);
}

TEST_F(NodeSpace, NestedTransformsRoundTrip) {
    Node* root = Node::create();
    root->setPosition(300, 400);
    root->setRotation(30);
    root->setScale(0.5f);
    Node* middle = Node::create();
    middle->setContentSize({50, 80});
    middle->setAnchorPoint({0.25f, 0.75f});
    middle->setPosition(-20, 35);
    middle->setRotation(-75);
    // Uneven scale above a rotated leaf skews the leaf's axes, so the inverse has to undo a
    // general matrix, not merely a turn and a scale.
    middle->setScale(1.5f, 3);
    root->addChild(middle);
    Node* leaf = Node::create();
    leaf->setPosition(7, -9);
    leaf->setRotation(200);
    middle->addChild(leaf);
    const Vec2 points[] = {{0, 0}, {1, 0}, {0, 1}, {-40, 123.5f}, {1000, -250}};
    for (Vec2 p : points) {
        expectNear(leaf->convertToNodeSpace(leaf->convertToWorldSpace(p)), p);
        // The world transform is the parent chain applied in turn.
        expectNear(leaf->convertToWorldSpace(p),
                   root->convertToWorldSpace(middle->nodeToParentTransform().apply(
                       leaf->nodeToParentTransform().apply(p))));
    }
    runFrames(1);
}

}  // namespace
}  // namespace eng::testing
