#pragma once

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/AppDriver.h"
#include "tests/support/TempFolder.h"

namespace vesu::testkit {

// A fresh folder for pictures written by a test, removed with its content.
class PictureFolder : public TempFolder {
public:
    // Writes a solid PNG and returns its path.
    std::string solidPng(const std::string& name, int width, int height, Color4B color) const {
        Image image(width, height);
        image.fill(color);
        const std::string path = file(name);
        image.saveToFile(path);
        return path;
    }
};

// A small off-screen stage: frame and design size are both width x height,
// so design (x, y) is pixel (x, height - y). Each test starts from a fresh
// director and an empty texture cache.
struct Stage {
    explicit Stage(int width = 80, int height = 60, bool draw = true)
        : driver(options(width, height, draw)), height(height) {
        TextureCache::getInstance().removeAllTextures();
        scene = Scene::create();
        driver.run(scene);
    }
    ~Stage() { TextureCache::getInstance().removeAllTextures(); }

    static AppDriver::Options options(int width, int height, bool draw) {
        AppDriver::Options o;
        o.frameWidth = width;
        o.frameHeight = height;
        o.draw = draw;
        return o;
    }
    // Pixel at design point (x, y): the pixel whose centre lies just inside.
    [[nodiscard]] Color4B at(const Image& frame, float x, float y) const {
        return frame.getPixel(int(x), int(float(height) - y));
    }
    // Touch positions in surface pixels for a design point.
    [[nodiscard]] float pixelY(float designY) const { return float(height) - designY; }

    AppDriver driver;
    int height;
    Scene* scene = nullptr;
};

inline bool near(Color4B a, Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace vesu::testkit

namespace vesu {
inline std::ostream& operator<<(std::ostream& out, Color4B c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace vesu
