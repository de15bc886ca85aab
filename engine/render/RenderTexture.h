#pragma once

#include <string>

#include "engine/gfx/Color.h"
#include "engine/gfx/Image.h"
#include "engine/scene/Node.h"

namespace vesu {

class Renderer;
class Sprite;
class Texture;

// A node owning a render-target texture that other nodes are drawn into, and a
// sprite (its child, centred on the node's position) that shows the texture.
//
// Coordinates inside the texture: one design unit is one texture pixel, origin
// at the texture's bottom-left corner, y up, like the design screen. A node
// drawn with visitNode() is placed by its own position, anchor, scale and
// rotation as if the texture were its parent (its real ancestors are ignored):
// a sprite of w x h with anchor (0, 0) at (0, 0) fills a w x h texture exactly.
// Pictures come out upright: row 0 of newImage() is the top of what was drawn.
//
// Drawing goes through the director's renderer; without one (logic-only runs)
// begin, newImage and saveToFile fail with a log line. Engine thread only.
class RenderTexture : public Node {
public:
    // Autoreleased; the sides are whole pixels (fractions dropped). Null (logged)
    // for a side below 1 pixel, not a number, or above Image::kMaxSide.
    [[nodiscard]] static RenderTexture* create(float width, float height);

    // Public for createZeroed(); use create() to make render textures.
    RenderTexture() = default;
    ~RenderTexture() override;
    bool init(float width, float height);

    // Makes the texture the renderer's current target; its content is kept.
    // False (logged) with no renderer, when already begun, or on a device failure.
    bool begin();
    // begin(), then clears the texture to `color`.
    bool beginWithClear(const Color4B& color);
    // Draws `node` with its children into the texture (between begin and end;
    // logged and ignored otherwise, or for a null node).
    void visitNode(Node* node);
    // What visitNode passes to node->visit(): the texture's coordinates above.
    [[nodiscard]] DrawState getDrawState() const;
    // Back to the previous target. Logged and ignored when not begun.
    void end();
    [[nodiscard]] bool isDrawing() const { return drawing_; }

    // Fills the whole texture with `color` (begins and ends itself when needed).
    void clear(const Color4B& color);

    // The pixels as RGBA with rows top-down; empty (logged) with no renderer.
    [[nodiscard]] Image newImage();
    // PNG (alpha kept) for ".png", JPEG for ".jpg"/".jpeg". False (logged) for
    // another extension, no renderer, or a write error.
    bool saveToFile(const std::string& path);

    [[nodiscard]] Texture* getTexture() const { return texture_; }
    [[nodiscard]] Sprite* getSprite() const { return sprite_; }
    [[nodiscard]] int getPixelWidth() const;
    [[nodiscard]] int getPixelHeight() const;

private:
    Texture* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;    // a child; the child list holds it
    Renderer* renderer_ = nullptr;
    bool drawing_ = false;
};

}  // namespace vesu
