/*
 * Maps design space onto the host's pixels. Both size setters end in updateScale(), so the scales
 * match the current sizes whichever is set first. The visible area and the design-to-pixel
 * transform are computed on demand from those scales, and touch conversion inverts that same
 * transform.
 */
#include "engine/director/Surface.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace vesu {

Surface& Surface::shared() {
    static Surface surface;
    return surface;
}

void Surface::setFrameSize(float width, float height) {
    // Written as !(x > 0) rather than x <= 0 so that NaN is refused too; the previous size stays
    // in force.
    if (!(width > 0) || !(height > 0)) {
        Log::error("SURFACE: frame size %f x %f refused", static_cast<double>(width), static_cast<double>(height));
        return;
    }
    frameSize_ = {width, height};
    updateScale();
}

void Surface::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0) || !(height > 0)) {
        Log::error("SURFACE: design resolution %f x %f refused", static_cast<double>(width),
                   static_cast<double>(height));
        return;
    }
    designSize_ = {width, height};
    policy_ = policy;
    updateScale();
}

void Surface::updateScale() {
    if (!hasDesignResolution() || frameSize_.width <= 0) {
        scaleX_ = scaleY_ = 1.0f;
        return;
    }
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    switch (policy_) {
        // A 1920 x 1080 frame over a 960 x 640 design gives ratios 2 and 1.6875; the larger fills
        // the frame, the smaller would leave bars.
        case ResolutionPolicy::NoBorder: scaleX_ = scaleY_ = std::max(scaleX_, scaleY_); break;
        case ResolutionPolicy::ShowAll: scaleX_ = scaleY_ = std::min(scaleX_, scaleY_); break;
        case ResolutionPolicy::ExactFit: break;
    }
}

Size Surface::getVisibleSize() const {
    if (!hasDesignResolution()) return frameSize_;
    if (policy_ != ResolutionPolicy::NoBorder) return designSize_;
    return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
}

Point Surface::getVisibleOrigin() const {
    if (!hasDesignResolution() || policy_ != ResolutionPolicy::NoBorder) return {};
    Size visible = getVisibleSize();
    // With scale 2 on that frame, 960 x 540 of the design is visible, so the origin is (0, 50).
    return {(designSize_.width - visible.width) / 2.0f, (designSize_.height - visible.height) / 2.0f};
}

AffineTransform Surface::designToPixels() const {
    Size design = hasDesignResolution() ? designSize_ : frameSize_;
    float offsetX = (frameSize_.width - design.width * scaleX_) / 2.0f;
    float offsetY = (frameSize_.height - design.height * scaleY_) / 2.0f;
    // x' = x * sx + offsetX ; y' = frameH - (y * sy + offsetY)
    AffineTransform t;
    t.a = scaleX_;
    t.d = -scaleY_;
    t.tx = offsetX;
    // In that example offsetY is -100 and ty 1180, so design y 50 lands on pixel row 1080, the
    // bottom edge.
    t.ty = frameSize_.height - offsetY;
    return t;
}

Point Surface::pixelsToDesign(Point pixels) const { return designToPixels().inverted().apply(pixels); }

// Assigns in place, so references obtained from shared() stay valid.
void Surface::reset() { *this = Surface(); }

}  // namespace vesu
