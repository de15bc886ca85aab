// 50 nodes running a mix of sequences, spawns, repeats and easings for 600
// fixed frames must end in exactly the same state every time, on every build.
// A changed easing formula, a reordered step or an off-by-one-frame change
// shows up here as a different hash. When such a change is meant, print the
// new value and store it with the reason in the commit message.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "tests/engine/actions/ActionTestKit.h"

using namespace vesu;
using testkit::ActionTest;

namespace {

constexpr uint64_t kStoredHash = 17875269122453143810ull;

// FNV-1a over the bit patterns, so any change in the last bit counts.
class StateHash {
public:
    // memcpy reads the bits without breaking the aliasing rules. The shifts feed the lowest byte
    // first whatever the machine's byte order. 0.0 and -0.0 compare equal but hash differently.
    void add(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) addByte(static_cast<uint8_t>(bits >> (8 * i)));
    }
    // The order of the fields is part of the result: five floats and two single bytes, 22 bytes a
    // node. Adding or moving a field changes the stored value even if no action behaves
    // differently.
    void add(const Node& node) {
        add(node.getPositionX());
        add(node.getPositionY());
        add(node.getScaleX());
        add(node.getScaleY());
        add(node.getRotation());
        addByte(node.getOpacity());
        addByte(node.isVisible() ? 1 : 0);
    }
    [[nodiscard]] uint64_t value() const { return hash_; }

private:
    // The xor must come before the multiply, as FNV-1a has it. The product wraps modulo 2^64,
    // which is defined for unsigned types.
    void addByte(uint8_t byte) {
        hash_ ^= byte;
        hash_ *= 1099511628211ull;
    }
    uint64_t hash_ = 14695981039346656037ull;
};

// The remainder picks one of five patterns, so 50 nodes give ten of each. Where f is used, nodes
// with the same pattern also differ in target, angle, delay or scale.
Action* choreography(int i) {
    float f = static_cast<float>(i);
    switch (i % 5) {
        // The two moves cancel out, so a 2.1 s lap brings the node back to where it began.
        case 0:
            return RepeatForever::create(Sequence::create({
                EaseInOut::create(MoveBy::create(0.7f, Point(40, -20)), 2),
                EaseOut::create(ScaleTo::create(0.4f, 1.5f), 3),
                MoveBy::create(0.7f, Point(-40, 20)),
                ScaleTo::create(0.3f, 1.0f),
            }));
        // Ends after 3 x 1.1 + 0.5 = 3.8 s, so later samples also check that a finished node stays
        // put.
        case 1:
            return Sequence::create({
                Repeat::create(
                    Spawn::create({EaseElasticOut::create(MoveTo::create(1.1f, Point(200, 100 + f))),
                                   RotateBy::create(1.1f, 90 + f)}),
                    3),
                FadeTo::create(0.5f, 40),
            });
        // The delay spreads the nodes in time: node 2 waits 0.2 s a lap, node 47 waits 4.7 s.
        case 2:
            return RepeatForever::create(Sequence::create({
                DelayTime::create(0.1f * f),
                EaseBackOut::create(MoveBy::create(0.9f, Point(f, 50))),
                EaseSineInOut::create(RotateTo::create(1.3f, -45)),
                FadeOut::create(0.6f),
                FadeIn::create(0.6f),
            }));
        // The children last 2.3 s, 7 x 0.5 = 3.5 s and 3 s, so they drop out one after another and
        // the repeat ends the spawn.
        case 3:
            return Spawn::create({
                EaseIn::create(ScaleTo::create(2.3f, 0.5f, 2.0f), 2.5f),
                Repeat::create(Sequence::create({RotateBy::create(0.25f, 30), RotateBy::create(0.25f, -10)}),
                               7),
                FadeTo::create(3, 90),
            });
        // The remainder keeps the opacity in a byte: 255 + 37 = 292 becomes 36.
        default:
            return RepeatForever::create(Sequence::create({
                MoveBy::create(0.35f, Point(5, 5)),
                CallFuncN::create(
                    [](Node* n) { n->setOpacity(static_cast<uint8_t>((n->getOpacity() + 37) % 256)); }),
                EaseElasticOut::create(ScaleTo::create(0.8f, 1 + 0.01f * f), 0.45f),
            }));
    }
}

}  // namespace

using ActionsDeterminism = ActionTest;

TEST_F(ActionsDeterminism, SixHundredFixedFramesOfFiftyNodesHashToTheStoredValue) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 50; ++i) {
        Node* node = addNode();
        node->setPosition(7.0f * i, 3.0f * i);
        node->runAction(choreography(i));
        nodes.push_back(node);
    }
    StateHash hash;
    for (int frame = 1; frame <= 600; ++frame) {
        frames(1);
        // Ten samples, one for each 60 frames, also catch a difference that has evened out by the
        // last frame. Nodes are hashed in creation order, which the result depends on.
        if (frame % 60 == 0)
            for (const Node* node : nodes) hash.add(*node);
    }
    EXPECT_EQ(hash.value(), kStoredHash) << "new hash: " << hash.value();
}
