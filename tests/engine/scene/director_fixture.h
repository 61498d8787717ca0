// A clean director for every test, a manual clock in frames of 1/60 s, and a node that counts
// its living instances so that tests see exactly when the tree lets go of one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace eng::testing {

inline constexpr float FRAME = 1.0f / 60;

class CountedNode : public Node {
  public:
    static CountedNode* create(std::string name = "") {
        CountedNode* node = createObject<CountedNode>();
        node->setName(std::move(name));
        return node;
    }
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }

    static inline int alive = 0;
};

class DirectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::shared().reset();
        CountedNode::alive = 0;
    }
    void TearDown() override {
        Director::shared().reset();
        EXPECT_EQ(CountedNode::alive, 0) << "a counted node outlived its test";
    }

    static Director& director() { return Director::shared(); }
    static void runFrames(int count, float dt = FRAME) {
        for (int i = 0; i < count; ++i) {
            Director::shared().frame(dt);
        }
    }
    // A scene that has entered, after one frame.
    static Scene* startScene() {
        Scene* scene = Scene::create();
        Director::shared().runWithScene(scene);
        Director::shared().frame(0);
        return scene;
    }
};

}  // namespace eng::testing
