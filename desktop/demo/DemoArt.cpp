#include "desktop/demo/DemoArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/gfx/TextureCache.h"

namespace vesu::desktop {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSamples = 4;  // per side, for smooth edges

// Coverage of each pixel by `inside` (coordinates -1..1, y up), as alpha.
Image drawShape(int size, const std::function<bool(float, float)>& inside) {
    Image image(size, size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            int hits = 0;
            for (int s = 0; s < kSamples * kSamples; ++s) {
                float x = (float(px) + (float(s % kSamples) + 0.5f) / kSamples) / float(size) * 2.0f - 1.0f;
                float y = 1.0f - (float(py) + (float(s / kSamples) + 0.5f) / kSamples) / float(size) * 2.0f;
                hits += inside(x, y) ? 1 : 0;
            }
            auto alpha = uint8_t(hits * 255 / (kSamples * kSamples));
            image.setPixel(px, py, Color4B(255, 255, 255, alpha));
        }
    }
    return image;
}

// Whether (x, y) lies in the star with points at radius 1 and dents at `inner`.
bool insideStar(float x, float y, float inner) {
    float radius = std::sqrt(x * x + y * y);
    if (radius > 1.0f) return false;
    // Angle from the top point, folded into one of the ten half-arms.
    float angle = std::atan2(x, y);
    float arm = 2.0f * kPi / 5.0f;
    float folded = std::fabs(std::fmod(angle + 2.0f * kPi + arm / 2.0f, arm) - arm / 2.0f);
    // The edge from the point (radius 1, angle 0) to the dent (radius inner, angle arm / 2).
    float tipX = 0.0f, tipY = 1.0f;
    float dentX = inner * std::sin(arm / 2.0f), dentY = inner * std::cos(arm / 2.0f);
    float qx = radius * std::sin(folded), qy = radius * std::cos(folded);
    float cross = (dentX - tipX) * (qy - tipY) - (dentY - tipY) * (qx - tipX);
    return cross <= 0.0f;
}

}  // namespace

Image DemoArt::disc(int size) {
    return drawShape(size, [](float x, float y) { return x * x + y * y <= 1.0f; });
}

Image DemoArt::star(int size) {
    return drawShape(size, [](float x, float y) { return insideStar(x, y, 0.45f); });
}

Texture* DemoArt::discTexture() {
    TextureCache& cache = TextureCache::getInstance();
    if (Texture* cached = cache.getTextureForKey("demo:disc")) return cached;
    return cache.addImage(disc(128), "demo:disc");
}

Texture* DemoArt::starTexture() {
    TextureCache& cache = TextureCache::getInstance();
    if (Texture* cached = cache.getTextureForKey("demo:star")) return cached;
    return cache.addImage(star(96), "demo:star");
}

}  // namespace vesu::desktop
