#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Point.h"
#include "engine/base/Size.h"

namespace vesu {

enum class ResolutionPolicy {
    // The design area fills the whole frame keeping its aspect ratio; what
    // overflows is cropped.
    NoBorder,
    // The design area is stretched to the frame.
    ExactFit,
    // The whole design area is shown, with bars where the ratios differ.
    ShowAll,
};

// The drawing surface the host gives the engine: its size in pixels and how
// the design resolution maps onto it. One shared instance per process; the
// director holds it once a host has attached it.
class Surface {
public:
    static Surface& shared();

    void setFrameSize(float width, float height);
    [[nodiscard]] Size getFrameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    [[nodiscard]] Size getDesignResolutionSize() const { return designSize_; }
    [[nodiscard]] bool hasDesignResolution() const { return designSize_.width > 0 && designSize_.height > 0; }
    // Before a design resolution is set these are the frame's.
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Point getVisibleOrigin() const;
    [[nodiscard]] float getScaleX() const { return scaleX_; }
    [[nodiscard]] float getScaleY() const { return scaleY_; }
    // Surface pixels per design point, the larger of the two scales.
    [[nodiscard]] float getPixelsPerPoint() const { return scaleX_ > scaleY_ ? scaleX_ : scaleY_; }

    // Design space (origin bottom left) to surface pixels (origin top left).
    [[nodiscard]] AffineTransform designToPixels() const;
    [[nodiscard]] Point pixelsToDesign(Point pixels) const;

    // The host shows or hides its keyboard when a text field attaches or detaches.
    void setKeyboardOpen(bool open) { keyboardOpen_ = open; }
    [[nodiscard]] bool isKeyboardOpen() const { return keyboardOpen_; }

    // Back to the state of a new process (tests).
    void reset();

private:
    void updateScale();

    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    bool keyboardOpen_ = false;
};

}  // namespace vesu
