/*
 * Follows objects from createObject through the shared release pool to their destruction, with
 * static counters that constructors raise and destructors lower. The pool and the counters outlive
 * each test, so a test must leave no object alive or the next one's counts are wrong.
 */
#include "engine/core/ref.h"

#include <gtest/gtest.h>

#include "engine/core/release_pool.h"

namespace {

struct Probe : eng::Ref {
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init(bool succeed) { return succeed; }
};
int Probe::alive = 0;

TEST(RefCounting, CreatedObjectIsReleasedWhenThePoolDrains) {
    eng::ReleasePool::shared().drain();
    Probe* probe = eng::createObject<Probe>(true);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_TRUE(eng::ReleasePool::shared().contains(probe));
    eng::ReleasePool::shared().drain();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(RefCounting, RetainedObjectOutlivesTheDrainUntilReleased) {
    Probe* probe = eng::createObject<Probe>(true);
    probe->retain();
    eng::ReleasePool::shared().drain();
    EXPECT_EQ(Probe::alive, 1);
    // The drain gave up the reference from creation, so only the one from retain is left.
    EXPECT_EQ(probe->referenceCount(), 1u);
    probe->release();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(RefCounting, FailedSetUpDestroysTheObjectAndYieldsNull) {
    EXPECT_EQ(eng::createObject<Probe>(false), nullptr);
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(eng::ReleasePool::shared().size(), 0u);
}

struct Chain : eng::Ref {
    static int alive;
    Chain* next = nullptr;
    Chain() { ++alive; }
    ~Chain() override {
        --alive;
        if (next) {
            // A dying object handing another to the pool must not be lost by the drain.
            next->autorelease();
        }
    }
    bool init() { return true; }
};
int Chain::alive = 0;

TEST(RefCounting, ObjectsAutoreleasedDuringTheDrainAreReleasedToo) {
    Chain* head = eng::createObject<Chain>();
    // This object bypasses createObject and so is not in the pool yet; the destructor of head puts
    // it there while the drain is already running.
    head->next = new Chain();
    eng::ReleasePool::shared().drain();
    EXPECT_EQ(Chain::alive, 0);
}

}  // namespace
