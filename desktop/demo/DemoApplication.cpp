/*
 * Starts the demo once the surface has a usable size. The design resolution is set before the
 * scene is built, because the layer places its children by the sizes the director reports.
 */
#include "desktop/demo/DemoApplication.h"

#include "desktop/demo/DemoLayer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Surface.h"
#include "engine/scene/Scene.h"

namespace vesu::desktop {

bool DemoApplication::applicationDidFinishLaunching() {
    Surface& surface = Surface::shared();
    Size frame = surface.getFrameSize();
    // The negated test also refuses a NaN size, and it keeps a zero height out of the division
    // below.
    if (!(frame.width > 0 && frame.height > 0)) {
        Log::error("DEMO: the surface has no frame size");
        return false;
    }
    // A 1920 x 1080 frame gives 768 * 1920 / 1080, so about 1365 by 768 design units.
    surface.setDesignResolutionSize(kDesignHeight * frame.width / frame.height, kDesignHeight,
                                    ResolutionPolicy::NoBorder);
    Director* director = Director::getInstance();
    director->setAnimationInterval(1.0 / 60.0);
    Scene* scene = DemoLayer::scene();
    if (!scene) {
        Log::error("DEMO: the demo scene could not be made");
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void DemoApplication::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void DemoApplication::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }

}  // namespace vesu::desktop
