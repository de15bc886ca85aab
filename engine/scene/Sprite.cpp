/*
 * Keeps a texture and the rectangle of it to show, and turns the pair into one textured quad when
 * drawn. The init overloads that take arguments run Sprite::init() first, then set the texture,
 * then the rect. setTexture selects the whole texture, so a partial rect has to follow it;
 * setTextureRect cuts that rect to the texture and makes the content size match. draw converts the
 * rect to 0..1 coordinates and applies the flips, and the static drawQuad places the corners
 * without using any sprite state.
 */
#include "engine/scene/Sprite.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureCache.h"

namespace vesu {

Sprite* Sprite::create() { return createZeroed<Sprite>(); }

Sprite* Sprite::create(const std::string& path) { return createZeroed<Sprite>(path); }

Sprite* Sprite::createWithTexture(Texture* texture) { return createZeroed<Sprite>(texture); }

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return createZeroed<Sprite>(texture, rect);
}

Sprite::~Sprite() { releaseAndClear(texture_); }

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool Sprite::init(const std::string& path) {
    // The qualified call bypasses virtual dispatch, so a subclass's init() override does not run
    // from here.
    if (!Sprite::init()) return false;
    if (path.empty()) {
        Log::error("SCENE: sprite created with an empty picture path; it has no texture");
        return true;
    }
    // A failed load leaves the sprite without a texture; the decoder has logged the file.
    setTexture(TextureCache::getInstance().addImage(path));
    return true;
}

bool Sprite::init(Texture* texture) {
    if (!Sprite::init()) return false;
    if (!texture) {
        Log::error("SCENE: sprite created with a null texture; it has no texture");
        return true;
    }
    setTexture(texture);
    return true;
}

bool Sprite::init(Texture* texture, const Rect& rect) {
    if (!Sprite::init(texture)) return false;
    // With no texture there is nothing to cut the rect to, and setting it would give an empty
    // sprite a content size.
    if (texture) setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    assignRetained(texture_, texture);
    if (!texture_) {
        textureRect_ = Rect();
        return;
    }
    textureRect_ = Rect(Point(), texture_->getContentSize());
    setContentSize(textureRect_.size);
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = texture_ ? clampToTexture(rect) : rect;
    setContentSize(textureRect_.size);
}

void Sprite::setDisplayFrame(Texture* texture, const Rect& rect) {
    // Must come first: it resets the rect to the whole texture, and the new rect must be cut to
    // the new texture's size.
    setTexture(texture);
    if (texture_) setTextureRect(rect);
}

bool Sprite::isFrameDisplayed(const Texture* texture, const Rect& rect) const {
    // Compares with the stored rect, which is the cut one if setTextureRect had to cut it.
    return texture_ == texture && textureRect_ == rect;
}

Rect Sprite::clampToTexture(const Rect& rect) const {
    const Size whole = texture_->getContentSize();
    // Tested on the edges themselves: min + width may not give back max exactly.
    if (rect.getMinX() >= 0 && rect.getMinY() >= 0 && rect.getMaxX() <= whole.width &&
        rect.getMaxY() <= whole.height)
        return rect;
    const float x0 = std::clamp(rect.getMinX(), 0.0f, whole.width);
    const float y0 = std::clamp(rect.getMinY(), 0.0f, whole.height);
    // The lower bound x0 keeps the width from going negative. In a texture 64 wide, x 50 with
    // width 30 gives 50 to 64, so width 14; x 70 with width 10 gives 64 to 64, an empty rect that
    // draw skips.
    const float x1 = std::clamp(rect.getMaxX(), x0, whole.width);
    const float y1 = std::clamp(rect.getMaxY(), y0, whole.height);
    Log::error("SCENE: texture rect (%g, %g, %g x %g) reaches outside the %g x %g texture; cut to it",
               double(rect.origin.x), double(rect.origin.y), double(rect.size.width), double(rect.size.height),
               double(whole.width), double(whole.height));
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void Sprite::draw(Renderer& renderer, const DrawState& state) {
    if (!texture_ || textureRect_.size.width <= 0 || textureRect_.size.height <= 0) return;
    // Texture rects are in points; a texture decoded reduced holds fewer pixels than points.
    const Size whole = texture_->getContentSize();
    const float w = whole.width, h = whole.height;
    float u0 = textureRect_.getMinX() / w, u1 = textureRect_.getMaxX() / w;
    float v0 = textureRect_.getMinY() / h, v1 = textureRect_.getMaxY() / h;
    // A flip travels as a negative extent: u from 0.25 to 0.75 is passed on as origin 0.75, width
    // -0.5, while the area's corners stay put.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    // The area comes from the content size, not the rect, so a content size set afterwards
    // stretches the picture.
    const Size& size = getContentSize();
    drawQuad(renderer, state, texture_, Rect(0, 0, size.width, size.height), Rect(u0, v0, u1 - u0, v1 - v0),
             blendMode_);
}

void Sprite::drawQuad(Renderer& renderer, const DrawState& state, const Texture* texture, const Rect& area,
                      const Rect& uv, BlendMode mode) {
    if (state.opacity == 0 || area.size.width == 0 || area.size.height == 0) return;
    // Corners clockwise from the top-left as seen on screen (content space is y up).
    const Point corners[4] = {{area.getMinX(), area.getMaxY()},
                              {area.getMaxX(), area.getMaxY()},
                              {area.getMaxX(), area.getMinY()},
                              {area.getMinX(), area.getMinY()}};
    const float us[4] = {uv.getMinX(), uv.getMaxX(), uv.getMaxX(), uv.getMinX()};
    const float vs[4] = {uv.getMinY(), uv.getMinY(), uv.getMaxY(), uv.getMaxY()};
    Vertex quad[4];
    // The corner nearest the target's top-left starts the quad: the software
    // back-end draws a quarter-turned axis-aligned quad mirrored when its
    // corners start elsewhere, and starting here is right for every back-end.
    int first = 0;
    for (int i = 0; i < 4; ++i) {
        const Point p = state.toTarget.apply(corners[i]);
        quad[i] = Vertex{p.x, p.y, us[i], vs[i], state.color.r, state.color.g, state.color.b, state.opacity};
        // The smallest x + y is nearest the top-left; on a tie the earlier corner stays.
        if (p.x + p.y < quad[first].x + quad[first].y) first = i;
    }
    Vertex ordered[4];
    // Rotating the order keeps the winding and each corner's own texture coordinates: first = 3
    // gives 3, 0, 1, 2.
    for (int i = 0; i < 4; ++i) ordered[i] = quad[(first + i) % 4];
    renderer.drawQuad(texture, ordered, mode);
}

}  // namespace vesu
