#pragma once

#include "engine/gfx/BlendMode.h"
#include "engine/gfx/Color.h"
#include "engine/scene/Layer.h"

namespace vesu {

// A layer filled with one colour. The colour's alpha is the node's opacity,
// so fading the layer (or a parent) fades the fill. Full-screen (the design
// size) unless a size is given. Engine thread only.
class LayerColor : public Layer {
public:
    // Transparent black, design size.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    // A size of 0 or less on a side is refused (logged; null returned).
    static LayerColor* create(const Color4B& color, float width, float height);

    // Public for createZeroed(); use create() to make colour layers.
    LayerColor() = default;
    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    // Sets colour and opacity together.
    void setColor4B(const Color4B& color);
    [[nodiscard]] Color4B getColor4B() const { return Color4B(getColor(), getOpacity()); }

    void setBlendMode(BlendMode mode) { blendMode_ = mode; }
    [[nodiscard]] BlendMode getBlendMode() const { return blendMode_; }

    void draw(Renderer& renderer, const DrawState& state) override;

private:
    BlendMode blendMode_ = BlendMode::Normal;
};

}  // namespace vesu
