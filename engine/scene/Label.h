#pragma once

#include <string>
#include <vector>

#include "engine/gfx/TextRenderer.h"
#include "engine/scene/Node.h"

namespace vesu {

class Texture;

enum class VerticalTextAlign { Top, Center, Bottom };

// Bytes [begin, end) of a label's shown text drawn in `color` in place of the
// label's own colour.
struct ColorSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    Color3B color;

    bool operator==(const ColorSpan& o) const {
        return begin == o.begin && end == o.end && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b;
    }
};

// A node showing UTF-8 text in one TrueType font and size, tinted by the
// node's colour. The content size is the laid-out text's size (or the
// dimensions, when given), measured without a renderer, so labels can be laid
// out headless. The text is rasterised lazily, when first drawn after the
// text, font, size, dimensions or alignment changed; colour and opacity need
// no new rasterising, nor do colour spans: a span's box of the one
// rasterised text is drawn again over it in the span's colour. Engine
// thread only.
class Label : public Node {
public:
    // A missing font file falls back to the engine's default font (logged once
    // per file). A font size of 0 or less, or not a number, is refused (logged; null).
    static Label* create();
    static Label* create(const std::string& text, const std::string& fontPath, float fontSize);
    // `dimensions.width` > 0 wraps lines to it and aligns each line within it;
    // `dimensions.height` > 0 fixes the box height (the text keeps to its top,
    // see setVerticalAlignment; taller text overflows the box).
    static Label* create(const std::string& text, const std::string& fontPath, float fontSize, const Size& dimensions,
                         TextAlign alignment);

    // Public for createZeroed(); use create() to make labels.
    Label() = default;
    ~Label() override;
    bool init() override;
    bool init(const std::string& text, const std::string& fontPath, float fontSize);
    bool init(const std::string& text, const std::string& fontPath, float fontSize, const Size& dimensions,
              TextAlign alignment);

    virtual void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontPath);
    [[nodiscard]] const std::string& getFontName() const { return fontPath_; }
    // Ignored (logged) when 0 or less, or not a number.
    void setFontSize(float size);
    [[nodiscard]] float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    [[nodiscard]] const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlign alignment);
    [[nodiscard]] TextAlign getHorizontalAlignment() const { return alignment_; }
    void setVerticalAlignment(VerticalTextAlign alignment);
    [[nodiscard]] VerticalTextAlign getVerticalAlignment() const { return verticalAlignment_; }

    // Parts of the shown text in other colours (a word read aloud); spans
    // should not overlap. Kept until replaced, cleared by an empty list or a
    // new text.
    void setColorSpans(std::vector<ColorSpan> spans);
    [[nodiscard]] const std::vector<ColorSpan>& getColorSpans() const { return colorSpans_; }

    // The rasterised text, made now if out of date; null for empty text.
    // NOTE: owned by the label; retain it to keep it past the next change.
    [[nodiscard]] Texture* getTexture();
    // How many times the text has been rasterised (diagnostics and tests).
    [[nodiscard]] unsigned getRenderCount() const { return renderCount_; }

    void draw(Renderer& renderer, const DrawState& state) override;

protected:
    // What is laid out and drawn; TextField shows its placeholder through it.
    void setDisplayedText(const std::string& text);
    [[nodiscard]] const std::string& getDisplayedText() const { return displayed_; }
    // Draws the rasterised text in `state`'s colour and opacity.
    void drawText(Renderer& renderer, const DrawState& state);

private:
    [[nodiscard]] TextStyle style() const;
    void relayout();
    // A colour span's place in the rasterised text (pixels, top-down).
    struct SpanBox {
        PixelRect box;
        Color3B color;
    };
    const std::vector<SpanBox>& spanBoxes();
    void drawSpans(Renderer& renderer, const DrawState& state, const Texture& texture, const Rect& area);

    std::string text_;
    std::string displayed_;
    std::string fontPath_;
    float fontSize_ = 24;
    Size dimensions_;
    TextAlign alignment_ = TextAlign::Left;
    VerticalTextAlign verticalAlignment_ = VerticalTextAlign::Top;
    Size textSize_;
    Texture* texture_ = nullptr;
    bool textureStale_ = true;
    unsigned renderCount_ = 0;
    std::vector<ColorSpan> colorSpans_;
    std::vector<SpanBox> spanBoxes_;
    bool spanBoxesStale_ = true;
    TextRenderer::Layout layout_;  // of the shown text, made when a span first needs it
    bool layoutStale_ = true;
};

}  // namespace vesu
