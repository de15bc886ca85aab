/*
 * Checks reference counting, the autorelease pool and zeroed creation by watching when objects
 * die. Probe reports its own destruction through a bool that outlives it, while tests without such
 * a flag compare Ref::liveCount() before and after. No frame loop runs here, so a test that puts
 * an object in the pool drains the pool itself.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "tests/support/LogCapture.h"

using namespace vesu;

namespace {

struct Probe : Ref {
    int field;       // left to the zeroing: no initialiser on purpose
    int built = 7;   // set by the constructor, must survive
    bool initResult = true;
    int seenAtInit = -1;
    bool* destroyed = nullptr;
    ~Probe() override {
        if (destroyed) *destroyed = true;
    }
    bool init() {
        // A later 0 in seenAtInit, instead of its starting -1, shows both that init() ran and that
        // it saw zeroed storage.
        seenAtInit = field;
        return true;
    }
};

struct FailingProbe : Ref {
    bool init() { return false; }
};

struct Holder : Ref {
    Ref* child = nullptr;
    ~Holder() override { releaseAndClear(child); }
};

}  // namespace

TEST(Ref, ReleaseDeletesAtZero) {
    bool destroyed = false;
    auto* p = new Probe();
    p->destroyed = &destroyed;
    p->retain();
    EXPECT_EQ(p->getReferenceCount(), 2u);
    p->release();
    EXPECT_FALSE(destroyed);
    p->release();
    EXPECT_TRUE(destroyed);
}

TEST(Ref, AutoreleaseGivesBackItsReferenceOnDrain) {
    bool destroyed = false;
    auto* p = new Probe();
    p->destroyed = &destroyed;
    p->autorelease();
    EXPECT_TRUE(AutoreleasePool::current().contains(p));
    AutoreleasePool::current().drain();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST(Ref, DrainReleasesObjectsAutoreleasedDuringTheDrain) {
    long before = Ref::liveCount();
    auto* h = new Holder();
    h->child = new Holder();
    // Only the outermost of the three holders is in the pool. Each destructor releases the next,
    // so one drain must bring the live count back to its start.
    static_cast<Holder*>(h->child)->child = (new Holder());
    h->autorelease();
    AutoreleasePool::current().drain();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(Create, ZeroesStorageThenConstructsThenInits) {
    Probe* p = createZeroed<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->seenAtInit, 0);
    EXPECT_EQ(p->built, 7) << "a constructed object must never be zeroed";
    EXPECT_TRUE(AutoreleasePool::current().contains(p));
    AutoreleasePool::current().drain();
}

TEST(Create, FailedInitDeletesAndReturnsNull) {
    long before = Ref::liveCount();
    EXPECT_EQ(createZeroed<FailingProbe>(), nullptr);
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(Ref, ReleasingSelfAssignmentKeepsTheObject) {
    bool destroyed = false;
    auto* p = new Probe();
    p->destroyed = &destroyed;
    Probe* slot = p;
    // slot already holds the sole reference, so releasing the old value before retaining the new
    // one would delete p here.
    assignRetained(slot, p);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    releaseAndClear(slot);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(slot, nullptr);
}
