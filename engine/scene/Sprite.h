#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/gfx/BlendMode.h"
#include "engine/scene/Node.h"

namespace vesu {

class Texture;

// A node that shows a rectangle of a texture (or nothing, when it has none).
// Its content size is the rectangle's size, known as soon as the picture is
// decoded, so sprites can be measured with no renderer. The picture's top-left
// texel is drawn at the top-left corner of the content rectangle.
// Engine thread only.
class Sprite : public Node {
public:
    // A sprite with no texture and a zero content size (give it one in code).
    static Sprite* create();
    // The picture from the texture cache. A missing or corrupt file still gives
    // a sprite, with no texture; the picture decoder logs the file once.
    static Sprite* create(const std::string& path);
    // The whole texture, or `rect` of it in texture pixels (origin top-left,
    // y down). A null texture gives a sprite with no texture (logged).
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    // Public for createZeroed(); use create() to make sprites.
    Sprite() = default;
    ~Sprite() override;
    bool init() override;
    bool init(const std::string& path);
    bool init(Texture* texture);
    bool init(Texture* texture, const Rect& rect);

    // NOTE: the sprite keeps one reference to its texture.
    // Shows the whole texture; the content size follows it. Null removes the
    // texture and keeps the content size.
    void setTexture(Texture* texture);
    [[nodiscard]] Texture* getTexture() const { return texture_; }
    // The part shown, in texture pixels; the content size follows it. A rect
    // reaching outside the texture is cut to it (logged).
    void setTextureRect(const Rect& rect);
    [[nodiscard]] const Rect& getTextureRect() const { return textureRect_; }
    // Swaps texture and rect in one step (menu items, state pictures).
    void setDisplayFrame(Texture* texture, const Rect& rect);
    [[nodiscard]] bool isFrameDisplayed(const Texture* texture, const Rect& rect) const;

    void setFlipX(bool flip) { flipX_ = flip; }
    [[nodiscard]] bool isFlipX() const { return flipX_; }
    void setFlipY(bool flip) { flipY_ = flip; }
    [[nodiscard]] bool isFlipY() const { return flipY_; }

    void setBlendMode(BlendMode mode) { blendMode_ = mode; }
    [[nodiscard]] BlendMode getBlendMode() const { return blendMode_; }

    void draw(Renderer& renderer, const DrawState& state) override;

    // Draws `area` of the content space (y up) through state.toTarget in the
    // state's colour and opacity. `uv` is the part of the texture, in 0..1 with
    // (0, 0) its top-left, that lands on the area's top-left corner and spans
    // it; texture null fills the area with the plain colour.
    static void drawQuad(Renderer& renderer, const DrawState& state, const Texture* texture, const Rect& area,
                         const Rect& uv, BlendMode mode);

private:
    [[nodiscard]] Rect clampToTexture(const Rect& rect) const;

    Texture* texture_ = nullptr;
    Rect textureRect_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blendMode_ = BlendMode::Normal;
};

}  // namespace vesu
