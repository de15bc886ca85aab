/*
 * Turns a list of keyframes into the value of one node property at a given time and writes that
 * value to the node. apply takes the value from valueAt and passes it to setValue, while
 * steadyUntil looks ahead over the same keyframes to tell how long the value stays put. Both
 * lookups are binary searches, so they rely on keyframes_ being in time order. Copying and moving
 * keep one rule: a track with retained_ set holds one reference of its own to a non-null node_.
 */
#include "engine/scenefile/TimelineTrack.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/base/NamedValue.h"
#include "engine/scene/Node.h"

namespace vesu {

namespace {
const NamedValue<TimelineTrack::Property> kPropertyNames[] = {
    {"position", TimelineTrack::Property::Position}, {"scale", TimelineTrack::Property::Scale},
    {"rotation", TimelineTrack::Property::Rotation}, {"opacity", TimelineTrack::Property::Opacity},
    {"color", TimelineTrack::Property::Color},       {"visible", TimelineTrack::Property::Visible},
};

// Rounds first and then clamps, so 254.6 gives 255, while 300 and -4 end at 255 and 0 instead of
// wrapping in the cast.
uint8_t toByte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

TimelineTrack::TimelineTrack(Node* node, Property property, bool retainNode)
    : node_(node), property_(property), retained_(retainNode && node) {
    if (retained_) node_->retain();
}

TimelineTrack::TimelineTrack(const TimelineTrack& other)
    : node_(other.node_), property_(other.property_), retained_(other.retained_), keyframes_(other.keyframes_) {
    // The copy needs a reference of its own, because its destructor will release one.
    if (retained_) node_->retain();
}

TimelineTrack& TimelineTrack::operator=(const TimelineTrack& other) {
    if (this == &other) return *this;
    if (other.retained_) other.node_->retain();
    if (retained_) node_->release();
    node_ = other.node_;
    property_ = other.property_;
    retained_ = other.retained_;
    keyframes_ = other.keyframes_;
    return *this;
}

TimelineTrack::TimelineTrack(TimelineTrack&& other) noexcept
    : node_(other.node_), property_(other.property_), retained_(other.retained_),
      keyframes_(std::move(other.keyframes_)) {
    // The reference now belongs to this track. If the source kept its flag, its destructor would
    // release the same reference a second time.
    other.node_ = nullptr;
    other.retained_ = false;
}

TimelineTrack& TimelineTrack::operator=(TimelineTrack&& other) noexcept {
    if (this == &other) return *this;
    if (retained_) node_->release();
    node_ = other.node_;
    property_ = other.property_;
    retained_ = other.retained_;
    keyframes_ = std::move(other.keyframes_);
    other.node_ = nullptr;
    other.retained_ = false;
    return *this;
}

TimelineTrack::~TimelineTrack() {
    if (retained_) node_->release();
}

TimelineTrack::Value TimelineTrack::valueAt(double time) const {
    if (keyframes_.empty()) return {};
    if (time <= keyframes_.front().time) return keyframes_.front().value;
    if (time >= keyframes_.back().time) return keyframes_.back().value;
    // The last keyframe at or before `time`.
    auto next = std::upper_bound(keyframes_.begin(), keyframes_.end(), time,
                                 [](double t, const Keyframe& k) { return t < k.time; });
    // The checks above leave a time strictly between the first and last keyframes, so next is
    // neither begin() nor end() and both neighbours exist.
    const Keyframe& from = *(next - 1);
    const Keyframe& to = *next;
    double span = to.time - from.time;
    float progress = span > 0 ? float((time - from.time) / span) : 1.0f;
    // Visible stays at 0, which holds the earlier keyframe's value until the next one is reached.
    // For the others, x going from 10 at 1 s to 20 at 3 s has progress 0.25 at 1.5 s, which gives
    // 12.5 if the curve returns 0.25 unchanged.
    float eased = property_ == Property::Visible ? 0.0f : from.easing.apply(progress);
    Value value{};
    for (int i = 0; i < 4; ++i) value[i] = from.value[i] + (to.value[i] - from.value[i]) * eased;
    return value;
}

double TimelineTrack::steadyUntil(double time) const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (keyframes_.empty() || !node_) return kNever;
    auto next = std::upper_bound(keyframes_.begin(), keyframes_.end(), time,
                                 [](double t, const Keyframe& k) { return t < k.time; });
    if (next == keyframes_.end()) return kNever;  // the last value holds
    // From the segment `time` lies in (before the first keyframe, the first value holds until it).
    for (auto from = next == keyframes_.begin() ? next : next - 1; from + 1 != keyframes_.end(); ++from) {
        // Equal neighbours hold still, so the search goes on to the first pair that differs. With
        // values 1, 1, 3 at 0, 2 and 5 s, asking at 0.5 s gives 2, or 5 for Visible; asking at 3 s
        // gives 3, as the value is already moving.
        if ((from + 1)->value == from->value) continue;
        // Visibility changes at the next keyframe; the other properties move from this one.
        return std::max(property_ == Property::Visible ? (from + 1)->time : from->time, time);
    }
    return kNever;
}

void TimelineTrack::apply(double time) const {
    // setValue uses node_ unchecked, and valueAt returns zeros for an empty track, so both cases
    // must stop here.
    if (!keyframes_.empty() && node_) setValue(valueAt(time));
}

void TimelineTrack::setValue(const Value& v) const {
    switch (property_) {
        case Property::Position: node_->setPosition(v[0], v[1]); break;
        case Property::Scale:
            node_->setScaleX(v[0]);
            node_->setScaleY(v[1]);
            break;
        case Property::Rotation: node_->setRotation(v[0]); break;
        case Property::Opacity: node_->setOpacity(toByte(v[0])); break;
        case Property::Color: node_->setColor(Color3B(toByte(v[0]), toByte(v[1]), toByte(v[2]))); break;
        case Property::Visible: node_->setVisible(v[0] >= 0.5f); break;
    }
}

bool TimelineTrack::propertyFromName(const std::string& name, Property& out) {
    return valueForName(kPropertyNames, name, out);
}

int TimelineTrack::valueCount(Property property) {
    switch (property) {
        case Property::Position:
        case Property::Scale: return 2;
        case Property::Color: return 3;
        default: return 1;
    }
}

}  // namespace vesu
