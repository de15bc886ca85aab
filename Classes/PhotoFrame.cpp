/*
 * Crops and scales a picture to the frame and works out the frame's touch rectangle, both from
 * kSide.
 */
#include "Classes/PhotoFrame.h"

#include <algorithm>

#include "engine/scene/Sprite.h"

float PhotoFrame::fill(vesu::Sprite* picture) {
    if (!picture) return 0.0f;
    const vesu::Rect whole = picture->getTextureRect();
    const float side = std::min(whole.size.width, whole.size.height);
    if (!(side > 0)) return 0.0f;
    // An 800 x 600 picture keeps the 600 square starting 100 in from its left, scaled by 500 /
    // 600, about 0.83.
    picture->setTextureRect(vesu::Rect(whole.origin.x + (whole.size.width - side) / 2,
                                       whole.origin.y + (whole.size.height - side) / 2, side, side));
    const float scale = kSide / side;
    picture->setScale(scale);
    return scale;
}

vesu::Rect PhotoFrame::touchArea(const vesu::Node* photo) {
    if (!photo) return vesu::Rect();
    const float width = kSide * photo->getScaleX(), height = kSide * photo->getScaleY();
    const vesu::Point at = photo->getPosition();
    return vesu::Rect(at.x - width / 2, at.y - height / 2, width, height);
}
