#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/gfx/Color.h"
#include "engine/gfx/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

// Small pixel helpers for the render tests. Coordinates are image pixels,
// origin top-left.
namespace vesu::testkit {

inline int channelDistance(Color4B p, Color4B q) {
    return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
}

// Mean of r, g and b over the rectangle.
inline double meanBrightness(const Image& image, int x, int y, int w, int h) {
    double sum = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const Color4B p = image.getPixel(i, j);
            sum += (p.r + p.g + p.b) / 3.0;
        }
    return sum / double(w * h);
}

// How many pixels differ by more than `tolerance` in some channel.
inline long countDifferent(const Image& a, const Image& b, int tolerance) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return -1;
    long different = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (channelDistance(a.getPixel(x, y), b.getPixel(x, y)) > tolerance) ++different;
    return different;
}

inline bool near(Color4B p, Color4B q, int tolerance = 2) { return channelDistance(p, q) <= tolerance; }

// A scene filled with one opaque colour.
inline Scene* solidScene(Color4B color) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(color));
    return scene;
}

// A temporary file path unique to this test process.
inline std::string tempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/vesu_render_" + std::to_string(::getpid()) + "_" + name;
}

// Writes the picture as PNG into the folder named by VESU_TEST_SHOTS, when set,
// so a person can look at what a test saw.
inline void keepShot(const Image& image, const std::string& name) {
    if (const char* dir = std::getenv("VESU_TEST_SHOTS")) image.saveToFile(std::string(dir) + "/" + name + ".png");
}

}  // namespace vesu::testkit
