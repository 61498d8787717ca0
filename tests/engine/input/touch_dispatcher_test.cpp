/*
 * Checks how TouchDispatcher picks the listeners for a touch and what they hear until it ends.
 * Touches are fed in by id, and the listeners, attached to nodes of the running scene, write to a
 * journal that is compared as a whole, so a missing, extra or misplaced call fails the test. The
 * first tests cover claiming, front-to-back order and swallowing; the later ones change nodes,
 * listeners or scenes while a touch is being offered or is held. Director and TouchDispatcher are
 * shared by the process, so the fixture resets them around each test.
 */
#include "engine/input/touch_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/release_pool.h"
#include "engine/input/touch_listener.h"
#include "engine/scene/director.h"

namespace eng {
namespace {

constexpr float FRAME = 1.0f / 60;

// A running scene and a journal of what each listener heard, as "name:phase".
class TouchDispatch : public ::testing::Test {
  public:
    void SetUp() override {
        Director::shared().reset();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        // The scene has to be running before it can get touches, so one frame passes first.
        Director::shared().frame(FRAME);
    }
    void TearDown() override {
        // A touch left held here would stay with the shared dispatcher into the next test.
        TouchDispatcher::shared().reset();
        Director::shared().reset();
    }

    // A listener that claims (or refuses) every touch and records every call.
    TouchListener* listen(Node* node, const std::string& name, bool claim = true,
                          bool swallow = false) {
        TouchListener* listener = TouchListener::create();
        listener->setSwallowTouches(swallow);
        // name and claim are captured by value because the listener outlives this call, while the
        // journal is reached through the fixture.
        listener->onBegan = [this, name, claim](Touch&) {
            journal.push_back(name + ":began");
            return claim;
        };
        listener->onMoved = [this, name](Touch&) { journal.push_back(name + ":moved"); };
        listener->onEnded = [this, name](Touch&) { journal.push_back(name + ":ended"); };
        listener->onCancelled = [this, name](Touch&) { journal.push_back(name + ":cancelled"); };
        node->addListener(listener);
        return listener;
    }
    // The parent holds the new node; the returned pointer is only borrowed, so after a drain of
    // the release pool it lasts as long as something else still holds the node.
    Node* child(Node* parent, const std::string& name, int z = 0) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        return node;
    }
    // Begins and ends at the same point without a move, so a claiming listener adds just "began"
    // and "ended" to the journal.
    void tap(int id = 1) {
        TouchDispatcher::shared().touchBegan(id, {10, 10});
        TouchDispatcher::shared().touchEnded(id, {10, 10});
    }

    Scene* scene = nullptr;
    std::vector<std::string> journal;
};

TEST_F(TouchDispatch, ClaimingListenerHearsEveryPhaseWithTheTouchsLocations) {
    Node* node = child(scene, "n");
    std::vector<std::string> seen;
    TouchListener* listener = TouchListener::create();
    listener->onBegan = [&](Touch& t) {
        seen.push_back("began " + std::to_string(t.id()));
        return true;
    };
    // previousLocation and delta are relative to the last event, not to the start. Moving from
    // (5,5) to (8,9) gives "5->8 d4", then going on to (20,9) gives "8->20 d0", while
    // startLocation stays (5,5).
    listener->onMoved = [&](Touch& t) {
        EXPECT_EQ(t.startLocation(), Vec2(5, 5));
        seen.push_back("moved " + std::to_string(int(t.previousLocation().x)) + "->" +
                       std::to_string(int(t.location().x)) + " d" +
                       std::to_string(int(t.delta().y)));
    };
    listener->onEnded = [&](Touch& t) {
        seen.push_back("ended " + std::to_string(int(t.location().x)));
    };
    listener->onCancelled = [&](Touch& t) {
        seen.push_back("cancelled " + std::to_string(t.id()));
    };
    node->addListener(listener);

    TouchDispatcher& dispatcher = TouchDispatcher::shared();
    dispatcher.touchBegan(1, {5, 5});
    dispatcher.touchBegan(2, {5, 5});
    // One listener can hold several touches at once; they are kept apart by id.
    EXPECT_EQ(dispatcher.heldTouchCount(), 2u);
    dispatcher.touchMoved(1, {8, 9});
    dispatcher.touchMoved(1, {20, 9});
    dispatcher.touchEnded(1, {21, 9});
    dispatcher.touchCancelled(2, {5, 5});
    // Events of touches that ended, or were never seen, reach nobody.
    dispatcher.touchMoved(1, {30, 30});
    dispatcher.touchEnded(7, {30, 30});

    EXPECT_EQ(seen, (std::vector<std::string>{"began 1", "began 2", "moved 5->8 d4",
                                              "moved 8->20 d0", "ended 21", "cancelled 2"}));
    EXPECT_EQ(dispatcher.heldTouchCount(), 0u);
}

TEST_F(TouchDispatch, RefusedTouchBringsThatListenerNothingMore) {
    listen(child(scene, "refuses"), "refuses", false);
    listen(child(scene, "claims"), "claims", true);
    // The claiming node is in front, so it is asked first; the one behind still gets a turn.
    TouchDispatcher::shared().touchBegan(1, {0, 0});
    TouchDispatcher::shared().touchMoved(1, {1, 1});
    TouchDispatcher::shared().touchEnded(1, {1, 1});
    // The front listener claims but does not swallow, so the one behind is asked as well; by
    // refusing, it gets no moved or ended.
    EXPECT_EQ(journal, (std::vector<std::string>{"claims:began", "refuses:began", "claims:moved",
                                                 "claims:ended"}));
}

TEST_F(TouchDispatch, NobodyClaimingLeavesNoTouchHeld) {
    listen(child(scene, "a"), "a", false);
    TouchDispatcher::shared().touchBegan(1, {0, 0});
    // A touch that nobody claimed is not kept, so its end below finds no one to go to.
    EXPECT_EQ(TouchDispatcher::shared().heldTouchCount(), 0u);
    TouchDispatcher::shared().touchEnded(1, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"a:began"}));
}

struct OrderCase {
    const char* description;
    // Builds listeners named after the nodes below the scene.
    std::function<void(TouchDispatch&, Scene*)> build;
    // Names in the order in which the touch is offered, from front to back.
    std::vector<std::string> frontFirst;
};

TEST_F(TouchDispatch, ListenersAreOfferedTheTouchFrontMostFirst) {
    // The listeners in these rows all refuse the touch, so it is offered to each in turn and the
    // "began" entries give the whole order. Nothing stays held from one row to the next either.
    const OrderCase cases[] = {
        {"later sibling is in front",
         [](TouchDispatch& t, Scene* s) {
             t.listen(t.child(s, "a"), "a", false);
             t.listen(t.child(s, "b"), "b", false);
         },
         {"b", "a"}},
        {"higher local z is in front whatever the insertion order",
         [](TouchDispatch& f, Scene* s) {
             f.listen(f.child(s, "high", 5), "high", false);
             f.listen(f.child(s, "low", 0), "low", false);
         },
         {"high", "low"}},
        {"children draw over their parent, negative z under it",
         [](TouchDispatch& f, Scene* s) {
             Node* parent = f.child(s, "parent");
             f.listen(parent, "parent", false);
             f.listen(f.child(parent, "under", -1), "under", false);
             f.listen(f.child(parent, "over", 0), "over", false);
         },
         {"over", "parent", "under"}},
        {"global z beats the tree order",
         [](TouchDispatch& f, Scene* s) {
             // The holder has local z 0 and the other node 100, so by tree order "top" would be in
             // front; the global z of 10 lifts "raised" above it.
             Node* deep = f.child(f.child(s, "holder"), "raised");
             deep->setGlobalZOrder(10);
             f.listen(deep, "raised", false);
             f.listen(f.child(s, "top", 100), "top", false);
         },
         {"raised", "top"}},
        {"listeners of one node in the order added",
         [](TouchDispatch& f, Scene* s) {
             Node* node = f.child(s, "n");
             f.listen(node, "first", false);
             f.listen(node, "second", false);
         },
         {"first", "second"}},
        {"invisible nodes and nodes under an invisible one are skipped",
         [](TouchDispatch& f, Scene* s) {
             Node* hidden = f.child(s, "hidden");
             hidden->setVisible(false);
             f.listen(hidden, "hidden", false);
             // This node is visible itself; only its hidden parent keeps the touch away from it.
             f.listen(f.child(hidden, "inside"), "inside", false);
             f.listen(f.child(s, "shown"), "shown", false);
         },
         {"shown"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.description);
        // Nodes of the previous row would be offered the touch as well, so both the scene and the
        // journal start empty.
        scene->removeAllChildren();
        journal.clear();
        c.build(*this, scene);
        TouchDispatcher::shared().touchBegan(1, {0, 0});
        std::vector<std::string> expected;
        for (const std::string& name : c.frontFirst) {
            expected.push_back(name + ":began");
        }
        EXPECT_EQ(journal, expected);
    }
}

// Describes the front listener; the one behind always claims and never swallows.
struct SwallowCase {
    const char* description;
    bool frontClaims;
    bool frontSwallows;
    std::vector<std::string> journal;
};

TEST_F(TouchDispatch, OnlyAClaimingSwallowingListenerHidesTheTouchFromThoseBehind) {
    // Swallowing counts only together with a claim. In the last row the front listener refuses, so
    // the back one is still asked and is then the only one to hear the end.
    const SwallowCase cases[] = {
        {"claims and swallows", true, true, {"front:began", "front:ended"}},
        {"claims without swallowing",
         true,
         false,
         {"front:began", "back:began", "front:ended", "back:ended"}},
        {"swallows but refuses", false, true, {"front:began", "back:began", "back:ended"}},
    };
    for (const SwallowCase& c : cases) {
        SCOPED_TRACE(c.description);
        scene->removeAllChildren();
        journal.clear();
        // Added first, so that the later sibling lies in front of it.
        listen(child(scene, "back"), "back");
        listen(child(scene, "front"), "front", c.frontClaims, c.frontSwallows);
        tap();
        EXPECT_EQ(journal, c.journal);
    }
}

TEST_F(TouchDispatch, DisabledListenerIsOfferedNoNewTouch) {
    TouchListener* listener = listen(child(scene, "a"), "a");
    // The listener stays attached to its node, so the silence below comes from the flag alone.
    listener->setEnabled(false);
    tap();
    EXPECT_TRUE(journal.empty());
}

TEST_F(TouchDispatch, NodesOutsideTheRunningSceneHearNothing) {
    // Two ways of being outside: this node has no parent at all, while the other sits in a scene
    // that was never started.
    Node* loose = Node::create();
    listen(loose, "loose");
    Scene* other = Scene::create();
    listen(child(other, "other"), "other");
    tap();
    EXPECT_TRUE(journal.empty());
}

TEST_F(TouchDispatch, HandlerRemovingItsOwnNodeDuringBeganAndEndedIsSafe) {
    Node* back = child(scene, "back");
    listen(back, "back");
    Node* front = child(scene, "front");
    TouchListener* listener = listen(front, "front");
    // Replaces the recording handler that listen() set. It claims the touch after taking its own
    // node out of the scene, so the claim comes to nothing, and the back listener still gets its
    // turn.
    listener->onBegan = [this, front](Touch&) {
        journal.push_back("front:began");
        front->removeFromParent();
        return true;
    };
    // Nothing else holds the node: only the dispatcher keeps it alive through the call.
    ReleasePool::shared().drain();
    tap();
    // Once its node has left, the front listener hears no more of the touch.
    EXPECT_EQ(journal, (std::vector<std::string>{"front:began", "back:began", "back:ended"}));

    journal.clear();
    // The list holds a more general listener type; the cast is right because the one listener
    // added to this node is a TouchListener.
    TouchListener* backListener = static_cast<TouchListener*>(back->listeners().front());
    backListener->onEnded = [this, back](Touch&) {
        journal.push_back("back:ended");
        back->removeFromParent();
    };
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"back:began", "back:ended"}));
    EXPECT_EQ(scene->childCount(), 0u);
    // The node leaves in the middle of the last call of its touch, and still no touch may be left
    // held.
    EXPECT_EQ(TouchDispatcher::shared().heldTouchCount(), 0u);
}

TEST_F(TouchDispatch, HandlerRemovingANodeBehindOrAddingAListenerDuringBegan) {
    Node* behind = child(scene, "behind");
    listen(behind, "behind");
    Node* front = child(scene, "front");
    TouchListener* listener = listen(front, "front");
    // After the drain below, the scene is what holds the node behind, so this handler takes it
    // away before its turn comes. It also adds a listener to its own node while the touch is still
    // being offered.
    listener->onBegan = [this, behind, front](Touch&) {
        journal.push_back("front:began");
        behind->removeFromParent();
        listen(front, "added");
        return true;
    };
    ReleasePool::shared().drain();
    tap();
    // The removed node is no longer running; the added listener waits for the next touch.
    EXPECT_EQ(journal, (std::vector<std::string>{"front:began", "front:ended"}));
}

TEST_F(TouchDispatch, RemovingAListenerFromItsNodeDropsItsHeldTouch) {
    Node* node = child(scene, "n");
    TouchListener* listener = listen(node, "n");
    TouchDispatcher::shared().touchBegan(1, {0, 0});
    node->removeListener(listener);
    TouchDispatcher::shared().touchEnded(1, {0, 0});
    // Removal drops the touch silently: the listener hears neither "ended" nor "cancelled".
    EXPECT_EQ(journal, (std::vector<std::string>{"n:began"}));
}

TEST_F(TouchDispatch, TouchHeldWhenItsNodeLeavesTheSceneIsDropped) {
    Node* node = child(scene, "n");
    // The test keeps its own hold on the node so that it survives leaving the scene and can be
    // added again; the release at the end balances it.
    node->retain();
    listen(node, "n");
    TouchDispatcher::shared().touchBegan(1, {0, 0});
    EXPECT_EQ(TouchDispatcher::shared().heldTouchCount(), 1u);
    node->removeFromParent();
    // Dropped as soon as the node leaves, without waiting for the next event or frame.
    EXPECT_EQ(TouchDispatcher::shared().heldTouchCount(), 0u);
    // Back in the scene, it still does not get the rest of the old touch.
    scene->addChild(node);
    TouchDispatcher::shared().touchMoved(1, {1, 1});
    TouchDispatcher::shared().touchEnded(1, {1, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"n:began"}));
    node->release();
}

TEST_F(TouchDispatch, SceneCoveredByAPushedSceneLosesItsHeldTouches) {
    listen(child(scene, "n"), "n");
    TouchDispatcher::shared().touchBegan(1, {0, 0});
    Scene* next = Scene::create();
    listen(child(next, "next"), "next");
    Director::shared().pushScene(next);
    // The pushed scene has taken over once this frame has run, and only then is the old touch
    // ended.
    Director::shared().frame(FRAME);
    TouchDispatcher::shared().touchEnded(1, {0, 0});
    // Another id, so this is plainly a new touch: the new scene hears it in full, though it heard
    // nothing of the end of touch 1.
    tap(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"n:began", "next:began", "next:ended"}));
}

TEST_F(TouchDispatch, BeganForAHeldIdCancelsTheHeldTouchFirst) {
    listen(child(scene, "n"), "n");
    TouchDispatcher::shared().touchBegan(1, {0, 0});
    // The same id begins again without having ended. The listener is first told that the old touch
    // is cancelled and is then offered the new one, so each "began" gets its close and the count
    // stays at 1 instead of 2.
    TouchDispatcher::shared().touchBegan(1, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"n:began", "n:cancelled", "n:began"}));
    EXPECT_EQ(TouchDispatcher::shared().heldTouchCount(), 1u);
}

}  // namespace
}  // namespace eng
