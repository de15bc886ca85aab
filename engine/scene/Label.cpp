/*
 * Measures text, rasterises it when first needed and draws it as a textured quad, with coloured
 * ranges laid on top. A change to the shown text, font, size, dimensions or horizontal alignment
 * goes through relayout, which sets the content size at once but only marks the texture, layout
 * and span boxes as stale. getTexture and spanBoxes rebuild them when drawing asks, so several
 * changes between two draws cost one rasterisation. text_ keeps the string set on the label and
 * displayed_ the one drawn; setDisplayedText lets them differ.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/gfx/Texture.h"
#include "engine/scene/Sprite.h"

namespace vesu {

namespace {

bool validFontSize(float size) { return std::isfinite(size) && size > 0; }

}  // namespace

Label* Label::create() { return createZeroed<Label>(); }

Label* Label::create(const std::string& text, const std::string& fontPath, float fontSize) {
    return createZeroed<Label>(text, fontPath, fontSize);
}

Label* Label::create(const std::string& text, const std::string& fontPath, float fontSize, const Size& dimensions,
                     TextAlign alignment) {
    return createZeroed<Label>(text, fontPath, fontSize, dimensions, alignment);
}

Label::~Label() { releaseAndClear(texture_); }

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool Label::init(const std::string& text, const std::string& fontPath, float fontSize) {
    return init(text, fontPath, fontSize, Size(), TextAlign::Left);
}

bool Label::init(const std::string& text, const std::string& fontPath, float fontSize, const Size& dimensions,
                 TextAlign alignment) {
    // Checked before the node is set up, so a refused size changes no member here.
    if (!validFontSize(fontSize)) {
        Log::error("SCENE: label font size %g refused; it must be above 0", double(fontSize));
        return false;
    }
    if (!Label::init()) return false;
    fontPath_ = fontPath;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    alignment_ = alignment;
    // Assigned directly because setDisplayedText returns early on equal text, which would skip the
    // first relayout for an empty label.
    text_ = displayed_ = text;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    text_ = text;
    setDisplayedText(text);
}

void Label::setDisplayedText(const std::string& text) {
    if (text == displayed_) return;
    displayed_ = text;
    // Spans are offsets into the old text and mean nothing in the new one, so set the text first
    // and the spans after it.
    colorSpans_.clear();
    relayout();
}

void Label::setColorSpans(std::vector<ColorSpan> spans) {
    if (spans == colorSpans_) return;
    colorSpans_ = std::move(spans);
    // Only the boxes go stale: the ranges and their colours change neither the rasterised text nor
    // its layout.
    spanBoxesStale_ = true;
}

const std::vector<Label::SpanBox>& Label::spanBoxes() {
    if (!spanBoxesStale_) return spanBoxes_;
    spanBoxesStale_ = false;
    spanBoxes_.clear();
    TextRenderer& text = TextRenderer::getInstance();
    const TextStyle current = style();
    // The layout is built only when there are spans, so plain labels never pay for it, and it is
    // reused when only the spans change.
    if (layoutStale_ && !colorSpans_.empty()) {
        layout_ = text.layoutText(displayed_, current);
        layoutStale_ = false;
    }
    // One span can give several boxes, each stored with the span's colour.
    for (const ColorSpan& span : colorSpans_)
        for (const PixelRect& box : text.rangeBoxes(layout_, displayed_, current, span.begin, span.end))
            spanBoxes_.push_back({box, span.color});
    return spanBoxes_;
}

void Label::setFontName(const std::string& fontPath) {
    if (fontPath == fontPath_) return;
    fontPath_ = fontPath;
    relayout();
}

void Label::setFontSize(float size) {
    if (!validFontSize(size)) {
        Log::error("SCENE: label font size %g ignored; it must be above 0", double(size));
        return;
    }
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(TextAlign alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    relayout();
}

// Needs no relayout, since drawText reads it afresh when placing the finished texture.
void Label::setVerticalAlignment(VerticalTextAlign alignment) { verticalAlignment_ = alignment; }

TextStyle Label::style() const {
    TextStyle style;
    style.fontPath = fontPath_;
    style.pointSize = fontSize_;
    // A width of 120.6 wraps at 121; a width of 0 or less passes 0.
    style.wrapWidth = dimensions_.width > 0 ? int(std::lround(dimensions_.width)) : 0;
    style.align = alignment_;
    return style;
}

void Label::relayout() {
    const PixelSize measured = TextRenderer::getInstance().measure(displayed_, style());
    textSize_ = Size(float(measured.width), float(measured.height));
    // Each side of dimensions_ above 0 replaces the measured one independently: dimensions of 200
    // x 0 with text measuring 150 x 40 give a content size of 200 x 40.
    Size content = textSize_;
    if (dimensions_.width > 0) content.width = dimensions_.width;
    if (dimensions_.height > 0) content.height = dimensions_.height;
    setContentSize(content);
    textureStale_ = true;
    spanBoxesStale_ = true;
    layoutStale_ = true;
}

Texture* Label::getTexture() {
    if (!textureStale_) return texture_;
    // Cleared before the work, so empty text or a failed render isn't tried again on every draw;
    // the next relayout allows another attempt.
    textureStale_ = false;
    releaseAndClear(texture_);
    if (displayed_.empty()) return nullptr;
    Image image = TextRenderer::getInstance().render(displayed_, style());
    ++renderCount_;
    if (image.isEmpty()) return nullptr;
    texture_ = Texture::createWithImage(std::move(image));
    // This retain is matched by releaseAndClear above or in the destructor.
    if (texture_) texture_->retain();
    return texture_;
}

void Label::draw(Renderer& renderer, const DrawState& state) { drawText(renderer, state); }

void Label::drawText(Renderer& renderer, const DrawState& state) {
    const Texture* texture = getTexture();
    if (!texture) return;
    const Size& box = getContentSize();
    const float w = float(texture->getPixelWidth()), h = float(texture->getPixelHeight());
    // Lines are already aligned across the wrap width; only a box wider than the
    // text (no wrapping) or taller than it needs placing here.
    float x = 0;
    // For a box 200 wide and text 150 wide, centring gives x = 25 and right alignment x = 50. Text
    // as wide as the box or wider starts at 0.
    if (w < box.width) {
        if (alignment_ == TextAlign::Center) x = (box.width - w) / 2;
        if (alignment_ == TextAlign::Right) x = box.width - w;
    }
    // For text taller than its box this is negative, so top-aligned text keeps its first line in
    // place and runs out below the box.
    float y = box.height - h;  // top
    if (verticalAlignment_ == VerticalTextAlign::Center) y = (box.height - h) / 2;
    if (verticalAlignment_ == VerticalTextAlign::Bottom) y = 0;
    if (colorSpans_.empty()) {
        Sprite::drawQuad(renderer, state, texture, Rect(x, y, w, h), Rect(0, 0, 1, 1), BlendMode::Normal);
        return;
    }
    drawSpans(renderer, state, *texture, Rect(x, y, w, h));
}

// The whole text in the label's colour, then the spans' boxes of the same
// text over it in their own: two blits of the one rasterised text. (Drawing
// the text cut into pieces of each colour is exact at the glyphs' soft edges
// but several times dearer on the software renderer.)
void Label::drawSpans(Renderer& renderer, const DrawState& state, const Texture& texture, const Rect& area) {
    Sprite::drawQuad(renderer, state, &texture, area, Rect(0, 0, 1, 1), BlendMode::Normal);
    const float w = float(texture.getPixelWidth()), h = float(texture.getPixelHeight());
    DrawState coloured = state;
    for (const SpanBox& span : spanBoxes()) {
        const PixelRect& b = span.box;
        coloured.color = span.color;
        // Boxes count y down from the top of the text, while the area has y up. In text 40 high, a
        // box at y = 10 with height 20 has its lower edge at 40 - 30 = 10 above the area's origin.
        // The texture rectangle below keeps the top-down y and only scales it to fractions.
        const Rect where(area.origin.x + float(b.x), area.origin.y + h - float(b.y + b.height), float(b.width),
                         float(b.height));
        Sprite::drawQuad(renderer, coloured, &texture, where,
                         Rect(float(b.x) / w, float(b.y) / h, float(b.width) / w, float(b.height) / h),
                         BlendMode::Normal);
    }
}

}  // namespace vesu
