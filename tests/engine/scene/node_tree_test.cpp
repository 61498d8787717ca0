// Ownership and lifecycle of the node tree: who keeps a node alive, when it enters and leaves the
// running scene, and removal from inside its own callbacks and actions.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "tests/engine/scene/director_fixture.h"

namespace eng::testing {
namespace {

using NodeTree = DirectorTest;

// A new node lasts until the end of the current frame, which is the time its creator has to add or
// retain it. With neither done, the count falls from 1 to 0.
TEST_F(NodeTree, NodeNeverAddedIsReleasedAtTheEndOfTheFrame) {
    CountedNode::create();
    EXPECT_EQ(CountedNode::alive, 1);
    runFrames(1);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(NodeTree, ChildrenLiveWhileTheirParentDoes) {
    CountedNode* parent = CountedNode::create();
    parent->retain();
    CountedNode* child = CountedNode::create();
    parent->addChild(child);
    child->addChild(CountedNode::create());
    runFrames(1);
    EXPECT_EQ(CountedNode::alive, 3);
    // The reference from creation went with the frame, so the parent holds the only one left. That
    // is why releasing the parent below takes the child, and through it the grandchild.
    EXPECT_EQ(child->referenceCount(), 1u);
    parent->release();
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(NodeTree, RemovedNodeDiesUnlessSomeoneRetainedIt) {
    struct Case {
        const char* how;
        bool retained;
        int aliveAfterRemoval;
    };
    const Case cases[] = {{"removeChild", false, 1},       {"removeChild", true, 2},
                          {"removeFromParent", false, 1},  {"removeFromParent", true, 2},
                          {"removeAllChildren", false, 1}, {"removeAllChildren", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.retained ? " retained" : " not retained"));
        CountedNode* parent = CountedNode::create();
        parent->retain();
        CountedNode* child = CountedNode::create();
        parent->addChild(child);
        // The frame lets go of the references from creation. Without it the child would survive
        // its removal in the "not retained" cases too, and they would count 2 instead of 1.
        runFrames(1);
        if (c.retained) {
            child->retain();
        }
        if (std::string(c.how) == "removeChild") {
            parent->removeChild(child);
        } else if (std::string(c.how) == "removeFromParent") {
            child->removeFromParent();
        } else {
            parent->removeAllChildren();
        }
        // The retained parent always accounts for 1; the child adds another only where the case
        // retained it.
        EXPECT_EQ(CountedNode::alive, c.aliveAfterRemoval);
        EXPECT_TRUE(parent->children().empty());
        // Only a retained child may still be read here; in the other cases the pointer refers to a
        // destroyed node.
        if (c.retained) {
            EXPECT_EQ(child->parent(), nullptr);
            child->release();
        }
        parent->release();
        EXPECT_EQ(CountedNode::alive, 0);
    }
}

// Gives every panel something that could hold on to it: an endless action below it, a callback
// still pending and a listener. Ten frames are far less than the callback's 10 s, so all of these
// are live when the director ends.
TEST_F(NodeTree, SceneBuiltAndTornDownLeaksNothing) {
    Scene* scene = startScene();
    for (int i = 0; i < 5; ++i) {
        CountedNode* panel = CountedNode::create();
        scene->addChild(panel, i);
        Sprite* sprite = Sprite::create();
        panel->addChild(sprite);
        // Sprites are not counted themselves, so a counted node beneath each one shows whether the
        // sprite's subtree was freed.
        sprite->addChild(CountedNode::create());
        sprite->runAction(repeatForever(sequence({moveBy(1, {5, 0}), fadeTo(0.5f, 10)})));
        panel->scheduleOnce([](float) {}, 10, "later");
        panel->addListener(CountedNode::create());
    }
    runFrames(10);
    // Each of the 5 panels brings 3 counted nodes: itself, the one under its sprite and its
    // listener.
    EXPECT_EQ(CountedNode::alive, 15);
    director().end();
    runFrames(1);
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(director().sceneStackSize(), 0u);
}

TEST_F(NodeTree, AddingToAParentThatAlreadyHasOneIsRefused) {
    CountedNode* first = CountedNode::create("first");
    CountedNode* second = CountedNode::create("second");
    CountedNode* child = CountedNode::create("child");
    first->addChild(child);
    // Capture starts before the refused calls, so that their message lands in it.
    LogCapture log;
    second->addChild(child);
    // A null child is accepted as a call and adds nothing, which the empty child list below
    // confirms.
    second->addChild(nullptr);
    EXPECT_EQ(child->parent(), first);
    EXPECT_TRUE(second->children().empty());
    EXPECT_TRUE(log.contains("already has a parent"));
    runFrames(1);
}

// The third argument of addChild is a name when it is a string and a tag when it is a number.
// Children with equal z-order keep the order in which they were added, so a comes before c at 5.
TEST_F(NodeTree, ChildrenAreFoundByNameAndTagAndKeptInZOrder) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 5, "a");
    parent->addChild(b, -2, 17);
    parent->addChild(c, 5, "c");
    EXPECT_EQ(parent->getChildByName("c"), c);
    EXPECT_EQ(parent->getChildByTag(17), b);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    EXPECT_EQ(parent->children(), (std::vector<Node*>{b, a, c}));
    // A new z-order counts as a new insertion among equals.
    a->setLocalZOrder(5);
    // The node a already had z-order 5, yet setting it again moved it behind c.
    EXPECT_EQ(parent->children(), (std::vector<Node*>{b, c, a}));
    b->setLocalZOrder(9);
    EXPECT_EQ(parent->children(), (std::vector<Node*>{c, a, b}));
    runFrames(1);
}

// Writes its entries and exits to a journal it does not own. Only the address is kept, so the
// journal must outlive the last time the node enters or leaves a running scene.
class LifecycleNode : public Node {
  public:
    // The journal is set after construction but before the caller can add the node to a scene. It
    // has to be, because onEnter and onExit use the pointer without a check.
    static LifecycleNode* create(std::vector<std::string>* journal, std::string name) {
        LifecycleNode* node = createObject<LifecycleNode>();
        node->journal_ = journal;
        node->setName(std::move(name));
        return node;
    }
    // Logged before the base, which goes on to the children.
    void onEnter() override {
        journal_->push_back("enter " + name());
        Node::onEnter();
    }
    void onExit() override {
        journal_->push_back("exit " + name());
        Node::onExit();
    }

  private:
    std::vector<std::string>* journal_ = nullptr;
};

TEST_F(NodeTree, NodesEnterAndExitWithTheRunningScene) {
    std::vector<std::string> journal;
    Scene* scene = startScene();
    LifecycleNode* parent = LifecycleNode::create(&journal, "parent");
    parent->addChild(LifecycleNode::create(&journal, "child"));
    // Adding a child to a parent outside the scene starts neither of them; both enter when the
    // parent joins the running scene.
    EXPECT_FALSE(parent->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->children()[0]->isRunning());
    parent->retain();
    // Passing false skips the cleanup of actions and callbacks, but the node and its child still
    // leave the scene.
    parent->removeFromParent(false);
    EXPECT_FALSE(parent->isRunning());
    // The parent comes first on the way out as well, because the override writes its line before
    // the base call reaches the children.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter parent", "enter child", "exit parent",
                                                 "exit child"}));
    parent->release();
}

TEST_F(NodeTree, ActionsAndCallbacksOfANodeOutsideTheSceneWaitUntilItIsAdded) {
    Scene* scene = startScene();
    Node* node = Node::create();
    // Frames pass while the node has no parent, so without this reference it would be destroyed at
    // the end of the first one.
    node->retain();
    int calls = 0;
    node->scheduleOnce([&calls](float) { ++calls; }, 0.1f, "once");
    node->runAction(moveBy(0.5f, {100, 0}));
    runFrames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->position(), Vec2(0, 0));
    scene->addChild(node);
    // Six frames are 0.1 s: the callback comes due, and the move has done 6 of its 30 frames, a
    // fifth of 100. The second spent outside the scene counts for neither.
    runFrames(6);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->position().x, 20, 0.01);
    // Removed without cleanup, the node keeps its action paused and resumes it on its return.
    node->removeFromParent(false);
    runFrames(60);
    EXPECT_NEAR(node->position().x, 20, 0.01);
    scene->addChild(node);
    // With the 6 frames from before the removal these 24 complete the 30 of the half-second move.
    // Had it started again, it would be at 80.
    runFrames(24);
    EXPECT_FLOAT_EQ(node->position().x, 100);
    node->release();
}

TEST_F(NodeTree, RemovalWithCleanupStopsActionsAndCallbacks) {
    Scene* scene = startScene();
    Node* node = Node::create();
    node->retain();
    scene->addChild(node);
    int calls = 0;
    node->schedule([&calls](float) { ++calls; }, 0, "tick");
    node->runAction(moveBy(1, {100, 0}));
    runFrames(1);
    node->removeFromParent();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    // Adding the node again shows that its work was dropped and not just paused: the tick stays at
    // the single call from the first frame, although ten more frames run.
    scene->addChild(node);
    runFrames(10);
    EXPECT_EQ(calls, 1);
    node->release();
}

// Each way a node can remove itself from inside its own code; the node must die cleanly after
// its code returns, and the rest of the frame must go on.
TEST_F(NodeTree, NodeMayRemoveItselfFromItsOwnCallbackOrAction) {
    // `arm` is a plain function pointer, so the outer lambdas capture nothing and get the node as
    // an argument. The lambdas they install capture the bare pointer without retaining it, so they
    // do not keep the node alive themselves.
    struct Case {
        const char* name;
        void (*arm)(Node* node);
        bool removesSibling;
    };
    const Case cases[] = {
        {"one-shot callback",
         [](Node* node) {
             node->scheduleOnce([node](float) { node->removeFromParent(); }, 0.1f, "go");
         },
         false},
        {"repeating callback",
         [](Node* node) {
             node->schedule([node](float) { node->removeFromParent(); }, 0.05f, "go");
         },
         false},
        {"callFunc action",
         [](Node* node) { node->runAction(callFunc([node] { node->removeFromParent(); })); },
         false},
        {"removeSelf in a sequence",
         [](Node* node) {
             // A step follows removeSelf(), so the sequence has more to do at the moment its
             // target leaves the tree.
             node->runAction(sequence({delay(0.1f), removeSelf(), hide()}));
         },
         false},
        {"parent removes all children from a child's callback",
         [](Node* node) {
             // Here the scene drops both children, and the sibling goes together with the node
             // whose callback is running.
             node->scheduleOnce([node](float) { node->parent()->removeAllChildren(); }, 0.1f, "go");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = startScene();
        CountedNode* node = CountedNode::create();
        node->addChild(CountedNode::create());
        scene->addChild(node);
        CountedNode* sibling = CountedNode::create();
        scene->addChild(sibling);
        sibling->runAction(moveBy(1, {60, 0}));
        c.arm(node);
        // Ten frames, a sixth of a second, reach past the latest trigger at 0.1 s and move the
        // sibling 60 / 6 = 10 units, provided it missed no frame when the node went.
        runFrames(10);
        // The node has a counted child of its own, so a count of 1 means that both are gone and
        // only the sibling is left.
        EXPECT_EQ(CountedNode::alive, c.removesSibling ? 0 : 1);
        if (!c.removesSibling) {
            EXPECT_NEAR(sibling->position().x, 10, 0.01);
        }
        // Clears the scene and the sibling before the next case, whose counts would otherwise
        // include them.
        director().reset();
        EXPECT_EQ(CountedNode::alive, 0);
    }
}

TEST_F(NodeTree, ListenersAreRetainedWhileAttachedAndReleasedWithTheNode) {
    Node* node = Node::create();
    node->retain();
    CountedNode* listener = CountedNode::create();
    node->addListener(listener);
    // Adding the same listener twice leaves one entry and one reference, so the single
    // removeListener below is enough to destroy it.
    node->addListener(listener);
    EXPECT_EQ(node->listeners().size(), 1u);
    runFrames(1);
    EXPECT_EQ(CountedNode::alive, 1);
    node->removeListener(listener);
    EXPECT_EQ(CountedNode::alive, 0);
    node->addListener(CountedNode::create());
    runFrames(1);
    EXPECT_EQ(CountedNode::alive, 1);
    node->release();
    EXPECT_EQ(CountedNode::alive, 0);
}

}  // namespace
}  // namespace eng::testing
