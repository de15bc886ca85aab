#pragma once

#include "engine/base/Rect.h"

namespace vesu {
class Node;
class Sprite;
}  // namespace vesu

// The dedication page's photo frame: a square window of kSide points in the
// space of its node (`photo`), which the photo fills and is cut to (the
// default picture, its camera badge included, fills it the same way). Any
// photo the picker hands over or the page loads is shown through fill().
// Engine thread only.
class PhotoFrame {
public:
    static constexpr float kSide = 500.0f;

    // Cuts `picture` to the centred square of its shorter side and scales it
    // to kSide. Returns the scale; 0, the picture left as it is, for one
    // without area (a lost photo file) or for null.
    static float fill(vesu::Sprite* picture);
    // The frame's window in the space of `photo`'s parent: where a touch
    // opens the photo picker. An empty rectangle for null.
    [[nodiscard]] static vesu::Rect touchArea(const vesu::Node* photo);
};
