#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scenefile/KeyframeEasing.h"

namespace vesu {

class Node;

// The keyframes of one property of one node in one timeline. Values are kept
// as up to four floats (position x, y; scale x, y; rotation; opacity; colour
// r, g, b; visible 0 or 1). Engine thread only.
class TimelineTrack {
public:
    enum class Property { Position, Scale, Rotation, Opacity, Color, Visible };
    using Value = std::array<float, 4>;

    struct Keyframe {
        double time = 0.0;
        Value value{};
        // The curve from this keyframe to the next.
        KeyframeEasing easing;
    };

    // NOTE: keeps one reference to `node` when `retainNode` is true (every node
    // but the file's root, which owns the player and so outlives it).
    TimelineTrack(Node* node, Property property, bool retainNode);
    TimelineTrack(const TimelineTrack& other);
    TimelineTrack& operator=(const TimelineTrack& other);
    TimelineTrack(TimelineTrack&& other) noexcept;
    TimelineTrack& operator=(TimelineTrack&& other) noexcept;
    ~TimelineTrack();

    // Keyframes must be added in time order (the reader sorts them).
    void addKeyframe(const Keyframe& keyframe) { keyframes_.push_back(keyframe); }
    [[nodiscard]] const std::vector<Keyframe>& getKeyframes() const { return keyframes_; }
    [[nodiscard]] Node* getNode() const { return node_; }
    [[nodiscard]] Property getProperty() const { return property_; }

    // The value at `time` seconds: the first keyframe's before it, the last
    // one's after it, eased in between.
    [[nodiscard]] Value valueAt(double time) const;
    // The first time from `time` on at which the value differs from its value
    // at `time` (a track that holds still, as between keyframes of the same
    // value, needs no frames); `time` while it moves; infinity once it holds
    // for good or has no keyframes or node.
    [[nodiscard]] double steadyUntil(double time) const;
    // Sets the node's property to valueAt(time). No keyframes: nothing.
    void apply(double time) const;

    // Property by scene-file name ("position", "scale", "rotation", "opacity",
    // "color", "visible"); false for any other.
    static bool propertyFromName(const std::string& name, Property& out);
    // How many floats a property's value holds.
    [[nodiscard]] static int valueCount(Property property);

private:
    void setValue(const Value& value) const;

    Node* node_ = nullptr;
    Property property_;
    bool retained_ = false;
    std::vector<Keyframe> keyframes_;
};

}  // namespace vesu
