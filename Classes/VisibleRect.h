#pragma once

#include "engine/base/Point.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"

// The visible part of the design area, read from the surface the first time
// it is asked for (after the design resolution is set) and kept.
class VisibleRect {
public:
    static void lazyInit();
    static vesu::Rect getVisibleRect();
    static vesu::Size size();
    static vesu::Point left();
    static vesu::Point right();
    static vesu::Point top();
    static vesu::Point bottom();
    static vesu::Point center();
    static vesu::Point leftTop();
    static vesu::Point rightTop();
    static vesu::Point leftBottom();
    static vesu::Point rightBottom();

private:
    static vesu::Rect rect_;
};
