#pragma once

#include "engine/base/Point.h"

namespace vesu {
class Node;
}

// The flick that sends a stone or a weed away when the finger lets go: the
// node springs (elastic ease-out, period 1) to 2000 times the finger's last
// step plus (1, 1) from where it is, so even a still finger sends it up and
// to the right. Engine thread only.
class ElasticThrow {
public:
    static constexpr float kReach = 2000.0f;
    static constexpr float kPeriod = 1.0f;

    // Where a node at `from` is thrown to by a last step of `delta`.
    [[nodiscard]] static vesu::Point targetOf(const vesu::Point& from, const vesu::Point& delta);
    // Runs the throw on `node` (null: nothing) over `seconds`.
    static void launch(vesu::Node* node, const vesu::Point& delta, float seconds);
    // Springs `node` to `to` over `seconds` with the same ease.
    static void springTo(vesu::Node* node, const vesu::Point& to, float seconds);
};
