/*
 * Fills a rectangle of the layer's content size with one colour. The colour is not kept here:
 * setColor4B splits it into the node's colour and opacity, and draw hands Sprite::drawQuad a null
 * texture with the state it was given, so the fill takes its tint from there.
 */
#include "engine/scene/LayerColor.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace vesu {

LayerColor* LayerColor::create() { return createZeroed<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) { return createZeroed<LayerColor>(color); }

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createZeroed<LayerColor>(color, width, height);
}

bool LayerColor::init() { return init(Color4B(0, 0, 0, 0)); }

bool LayerColor::init(const Color4B& color) {
    if (!Layer::init()) return false;
    setColor4B(color);
    return true;
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    // Written as a negated test so that a NaN side, for which every comparison is false, is
    // refused too.
    if (!(width > 0 && height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        Log::error("SCENE: colour layer of %g x %g refused; each side must be above 0", double(width),
                   double(height));
        return false;
    }
    if (!LayerColor::init(color)) return false;
    // Has to follow the colour init, whose Layer::init sets the window size replaced here.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::setColor4B(const Color4B& color) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
}

void LayerColor::draw(Renderer& renderer, const DrawState& state) {
    const Size& size = getContentSize();
    Sprite::drawQuad(renderer, state, nullptr, Rect(0, 0, size.width, size.height), Rect(), blendMode_);
}

}  // namespace vesu
