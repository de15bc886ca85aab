/*
 * Switches the director's renderer to draw into a texture and back again. begin pushes the texture
 * as the target and keeps the renderer pointer, which the drawing calls use until end pops the
 * target and drops the pointer; drawing_ is true just while that pointer is set. clear and
 * newImage open and close a pass of their own when none is open, so they work both inside and
 * outside begin and end.
 */
#include "engine/render/RenderTexture.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture.h"
#include "engine/scene/Sprite.h"

namespace vesu {

namespace {

Renderer* directorRenderer(const char* what) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || !renderer->isValid()) {
        Log::error("RENDER: render texture %s failed: no renderer", what);
        return nullptr;
    }
    return renderer;
}

}  // namespace

RenderTexture* RenderTexture::create(float width, float height) {
    return createZeroed<RenderTexture>(width, height);
}

RenderTexture::~RenderTexture() {
    // An open pass is closed before the texture is released, so the renderer isn't left targeting
    // a texture this node has let go of.
    if (drawing_) end();
    releaseAndClear(texture_);
}

bool RenderTexture::init(float width, float height) {
    if (!Node::init()) return false;
    const float w = std::trunc(width), h = std::trunc(height);
    // The negated test also refuses NaN, for which both comparisons are false. A side of 0.9 has
    // been cut to 0 and is refused, while 1.9 passes as 1.
    if (!(w >= 1.0f && h >= 1.0f) || w > float(Image::kMaxSide) || h > float(Image::kMaxSide)) {
        Log::error("RENDER: render texture of %g x %g refused; each side must be 1 to %d whole pixels",
                   double(width), double(height), Image::kMaxSide);
        return false;
    }
    Texture* texture = Texture::createRenderTarget(w, h);
    if (!texture) return false;
    assignRetained(texture_, texture);
    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_) return false;
    addChild(sprite_);
    return true;
}

int RenderTexture::getPixelWidth() const { return texture_->getPixelWidth(); }
int RenderTexture::getPixelHeight() const { return texture_->getPixelHeight(); }

bool RenderTexture::begin() {
    if (drawing_) {
        Log::error("RENDER: render texture begin ignored: already drawing");
        return false;
    }
    Renderer* renderer = directorRenderer("begin");
    // The members are set only after the push succeeds, so a failed begin leaves nothing for end
    // to undo.
    if (!renderer || !renderer->pushTarget(texture_)) return false;
    renderer_ = renderer;
    drawing_ = true;
    return true;
}

bool RenderTexture::beginWithClear(const Color4B& color) {
    if (!begin()) return false;
    renderer_->clear(color);
    return true;
}

DrawState RenderTexture::getDrawState() const {
    // y up in design units to y down in pixels.
    DrawState state;
    // In a texture 100 pixels high, y = 30 becomes 100 - 30 = 70 rows from the top.
    state.toTarget.d = -1.0f;
    state.toTarget.ty = float(texture_->getPixelHeight());
    return state;
}

void RenderTexture::visitNode(Node* node) {
    if (!node) {
        Log::error("RENDER: render texture visitNode of a null node ignored");
        return;
    }
    if (!drawing_) {
        Log::error("RENDER: render texture visitNode outside begin/end ignored");
        return;
    }
    node->visit(*renderer_, getDrawState());
}

void RenderTexture::end() {
    if (!drawing_) {
        Log::error("RENDER: render texture end without begin ignored");
        return;
    }
    drawing_ = false;
    // The renderer may have dropped our target already (a frame began meanwhile).
    if (renderer_->getCurrentTarget() == texture_) renderer_->popTarget();
    renderer_ = nullptr;
}

void RenderTexture::clear(const Color4B& color) {
    if (drawing_) {
        renderer_->clear(color);
        return;
    }
    if (beginWithClear(color)) end();
}

Image RenderTexture::newImage() {
    // Remembers whether the caller had a pass open: only a pass begun here is ended, so the caller
    // can go on drawing after the readback.
    const bool wasDrawing = drawing_;
    if (!wasDrawing && !begin()) return {};
    Image image = renderer_->readPixels();
    if (!wasDrawing) end();
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) {
    Image image = newImage();
    // Covers both a begin that failed and a readback that gave no pixels.
    if (image.isEmpty()) {
        Log::error("RENDER: render texture not saved to %s: nothing read back", path.c_str());
        return false;
    }
    return image.saveToFile(path);
}

}  // namespace vesu
