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
    if (!validFontSize(fontSize)) {
        Log::error("SCENE: label font size %g refused; it must be above 0", double(fontSize));
        return false;
    }
    if (!Label::init()) return false;
    fontPath_ = fontPath;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    alignment_ = alignment;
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
    colorSpans_.clear();
    relayout();
}

void Label::setColorSpans(std::vector<ColorSpan> spans) {
    if (spans == colorSpans_) return;
    colorSpans_ = std::move(spans);
    spanBoxesStale_ = true;
}

const std::vector<Label::SpanBox>& Label::spanBoxes() {
    if (!spanBoxesStale_) return spanBoxes_;
    spanBoxesStale_ = false;
    spanBoxes_.clear();
    for (const ColorSpan& span : colorSpans_)
        for (const PixelRect& box : TextRenderer::getInstance().rangeBoxes(displayed_, style(), span.begin, span.end))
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

void Label::setVerticalAlignment(VerticalTextAlign alignment) { verticalAlignment_ = alignment; }

TextStyle Label::style() const {
    TextStyle style;
    style.fontPath = fontPath_;
    style.pointSize = fontSize_;
    style.wrapWidth = dimensions_.width > 0 ? int(std::lround(dimensions_.width)) : 0;
    style.align = alignment_;
    return style;
}

void Label::relayout() {
    const PixelSize measured = TextRenderer::getInstance().measure(displayed_, style());
    textSize_ = Size(float(measured.width), float(measured.height));
    Size content = textSize_;
    if (dimensions_.width > 0) content.width = dimensions_.width;
    if (dimensions_.height > 0) content.height = dimensions_.height;
    setContentSize(content);
    textureStale_ = true;
    spanBoxesStale_ = true;
}

Texture* Label::getTexture() {
    if (!textureStale_) return texture_;
    textureStale_ = false;
    releaseAndClear(texture_);
    if (displayed_.empty()) return nullptr;
    Image image = TextRenderer::getInstance().render(displayed_, style());
    ++renderCount_;
    if (image.isEmpty()) return nullptr;
    texture_ = Texture::createWithImage(std::move(image));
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
    if (w < box.width) {
        if (alignment_ == TextAlign::Center) x = (box.width - w) / 2;
        if (alignment_ == TextAlign::Right) x = box.width - w;
    }
    float y = box.height - h;  // top
    if (verticalAlignment_ == VerticalTextAlign::Center) y = (box.height - h) / 2;
    if (verticalAlignment_ == VerticalTextAlign::Bottom) y = 0;
    if (colorSpans_.empty()) {
        Sprite::drawQuad(renderer, state, texture, Rect(x, y, w, h), Rect(0, 0, 1, 1), BlendMode::Normal);
        return;
    }
    drawPieces(renderer, state, *texture, Rect(x, y, w, h));
}

// The text cut into bands at the span boxes' top and bottom edges, and each
// band into runs across them: a run inside a box in the box's colour, the
// rest in the label's own.
void Label::drawPieces(Renderer& renderer, const DrawState& state, const Texture& texture, const Rect& area) {
    const std::vector<SpanBox>& boxes = spanBoxes();
    const int w = texture.getPixelWidth(), h = texture.getPixelHeight();
    std::vector<int> edges = {0, h};
    for (const SpanBox& b : boxes) {
        edges.push_back(std::clamp(b.box.y, 0, h));
        edges.push_back(std::clamp(b.box.y + b.box.height, 0, h));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    auto piece = [&](int x0, int x1, int y0, int y1, const Color3B& color) {
        if (x1 <= x0 || y1 <= y0) return;
        DrawState coloured = state;
        coloured.color = color;
        const Rect where(area.origin.x + float(x0), area.origin.y + float(h - y1), float(x1 - x0), float(y1 - y0));
        const Rect uv(float(x0) / float(w), float(y0) / float(h), float(x1 - x0) / float(w), float(y1 - y0) / float(h));
        Sprite::drawQuad(renderer, coloured, &texture, where, uv, BlendMode::Normal);
    };
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int y0 = edges[i], y1 = edges[i + 1];
        std::vector<const SpanBox*> across;
        for (const SpanBox& b : boxes)
            if (b.box.y <= y0 && b.box.y + b.box.height >= y1 && b.box.width > 0) across.push_back(&b);
        std::sort(across.begin(), across.end(), [](const SpanBox* a, const SpanBox* b) { return a->box.x < b->box.x; });
        int x = 0;
        for (const SpanBox* b : across) {
            const int left = std::clamp(b->box.x, x, w), right = std::clamp(b->box.x + b->box.width, left, w);
            piece(x, left, y0, y1, state.color);
            piece(left, right, y0, y1, b->color);
            x = right;
        }
        piece(x, w, y0, y1, state.color);
    }
}

}  // namespace vesu
