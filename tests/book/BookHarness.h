#pragma once

#include <memory>
#include <string>

#include "engine/base/Point.h"
#include "tests/support/TempFolder.h"

namespace vesu {
class Image;
class OffscreenRenderer;
class Scene;
}

namespace book::testkit {

// A fresh temporary data folder for one test, removed when it goes.
using DataFolder = vesu::testkit::TempFolder;

// The book booted headless as the desktop host boots it: assets from the
// built asset folder, data in the given folder, silent audio, the host's
// calls recorded, no catalogue server (CatalogueServer::setBaseUrl names one).
// Tests use it inside inFreshProcess (tests/book/FreshProcess.h).
class BookHarness {
public:
    // With draw, frames are drawn by an off-screen renderer (render textures need one).
    explicit BookHarness(const std::string& dataFolder, int frameWidth = 1366, int frameHeight = 768,
                         bool draw = false);
    ~BookHarness();

    // Creates the application and launches it, as the first surface creation does.
    void launch();
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    void advance(float seconds, float dt = 1.0f / 60.0f);
    // Draws one more frame (no time passes) and returns its pixels; needs draw.
    [[nodiscard]] vesu::Image drawnFrame();
    void touchBegin(int id, float x, float y);
    void touchMove(int id, float x, float y);
    void touchEnd(int id, float x, float y);
    void tap(float x, float y, int id = 0);
    [[nodiscard]] vesu::Scene* runningScene() const;

private:
    std::unique_ptr<vesu::OffscreenRenderer> renderer_;
};

}  // namespace book::testkit
