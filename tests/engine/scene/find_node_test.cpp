/*
 * Builds one small tree with repeated names and checks which of several matches findNode returns,
 * and when it returns null.
 */
#include "engine/scene/find_node.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/director.h"
#include "engine/scene/node.h"

namespace eng {
namespace {

TEST(FindNode, ChildrenFirstThenEachChildsSubtreeInOrder) {
    Director::shared().reset();
    Node* root = Node::create();
    auto add = [](Node* parent, const std::string& name) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node);
        return node;
    };
    // Under root: a holds a1 and twin, a1 holds a2, and a2 holds target; b holds target and b1,
    // and b1 holds twin. The deeper target wins from root because a's whole subtree is searched
    // before b's.
    Node* a = add(root, "a");
    Node* b = add(root, "b");
    Node* deep = add(add(add(a, "a1"), "a2"), "target");
    Node* shallow = add(b, "target");
    Node* direct = add(add(b, "b1"), "twin");
    Node* twinInA = add(a, "twin");

    EXPECT_EQ(findNode(root, "b"), b);
    EXPECT_EQ(findNode(root, "target"), deep) << "a's subtree before b's children";
    EXPECT_EQ(findNode(b, "target"), shallow);
    EXPECT_EQ(findNode(root, "twin"), twinInA) << "a's children before a1's subtree";
    EXPECT_EQ(findNode(b, "twin"), direct);
    EXPECT_EQ(findNode(root, "missing"), nullptr);
    EXPECT_EQ(findNode(nullptr, "a"), nullptr);
    EXPECT_EQ(findNode(a, "a"), nullptr) << "the root itself is not searched";
    Director::shared().reset();
}

}  // namespace
}  // namespace eng
