// Built with optimisation on (see tests/optimised.cmake): the zero state of a
// new object must come from its construction, so that no optimiser can drop it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace {

// A base with a constructor of its own, as the story pages have one.
class ProbeBase : public vesu::Layer {
public:
    ProbeBase() : tag(7) {}
    int tag;
    int untouched;
};

// A scene owner as the book writes them: fields with no initialiser of their
// own and a defaulted constructor.
class ProbeOwner : public ProbeBase {
public:
    ProbeOwner() = default;
    bool init() override { return ProbeBase::init(); }

    int counter;
    float timer;
    bool flag;
    vesu::Node* member;
    unsigned char bytes[96];
};

// Leaves freed blocks of the probe's size full of 0xAB, where the next
// allocation of that size is likely to land.
void dirtyTheHeap() {
    void* blocks[32];
    for (void*& block : blocks) {
        block = std::malloc(sizeof(ProbeOwner));
        std::memset(block, 0xAB, sizeof(ProbeOwner));
    }
    for (void* block : blocks) std::free(block);
}

}  // namespace

TEST(CreateZeroedOptimised, FieldsWithoutInitialisersStartAtZero) {
    for (int round = 0; round < 8; ++round) {
        dirtyTheHeap();
        ProbeOwner* owner = vesu::createZeroed<ProbeOwner>();
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->counter, 0);
        EXPECT_EQ(owner->timer, 0.0f);
        EXPECT_FALSE(owner->flag);
        EXPECT_EQ(owner->member, nullptr);
        for (unsigned char b : owner->bytes) ASSERT_EQ(b, 0);
        EXPECT_EQ(owner->untouched, 0) << "a base's field its constructor leaves alone";
        EXPECT_EQ(owner->tag, 7) << "the bases' own constructors still run after the zeroing";
        EXPECT_TRUE(owner->isVisible());
        vesu::AutoreleasePool::current().drain();
    }
}
