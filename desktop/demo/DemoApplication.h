#pragma once

#include "engine/director/Application.h"

namespace vesu::desktop {

// The application the desktop program runs until the book has one: it sets
// the design resolution once from the surface's shape (768 design units
// high), runs the demo scene, and stops the animation while in the background.
// Engine thread only.
class DemoApplication : public Application {
public:
    static constexpr float kDesignHeight = 768.0f;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace vesu::desktop
