/*
 * Opens a font from bytes held in memory, measures single lines of text and draws them into an
 * Image. Each Font owns both the SDL2_ttf handle and the bytes behind it. Drawing rasterises a
 * line in white, takes its alpha as coverage and writes the requested colour with that coverage.
 */
#include "engine/gfx/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/gfx/FileBytes.h"

namespace vesu {

namespace {

// Byte offset just after the first `characters` UTF-8 characters.
std::size_t byteOffsetOfCharacter(const std::string& utf8, int characters) {
    // Steps over a lead byte and then its continuation bytes (10xxxxxx). In "aéb", two characters
    // end at offset 3, as é takes two bytes.
    std::size_t pos = 0;
    for (int c = 0; c < characters && pos < utf8.size(); ++c) {
        ++pos;
        while (pos < utf8.size() && (static_cast<unsigned char>(utf8[pos]) & 0xc0) == 0x80) ++pos;
    }
    return pos;
}

}  // namespace

std::unique_ptr<Font> Font::open(const std::string& path, int pointSize) {
    std::string bytes, why;
    if (!FileBytes::read(path, bytes, why) || bytes.empty()) return nullptr;
    std::unique_ptr<Font> font(new Font());
    // Moved into the Font before the stream takes their address, because that address must stay
    // valid while the font is open.
    font->bytes_ = std::move(bytes);
    // The font reads its glyphs from these bytes for as long as it is open.
    SDL_RWops* source = SDL_RWFromConstMem(font->bytes_.data(), int(font->bytes_.size()));
    // The 1 hands the stream to SDL2_ttf, which closes it even when opening fails.
    TTF_Font* handle = source ? TTF_OpenFontRW(source, 1, std::max(1, pointSize)) : nullptr;
    if (!handle) return nullptr;
    font->font_ = handle;
    font->path_ = path;
    font->pointSize_ = std::max(1, pointSize);
    return font;
}

Font::~Font() {
    // Runs before the members are destroyed, so the bytes outlive the handle that reads them.
    if (font_) TTF_CloseFont(font_);
}

int Font::getLineHeight() const { return TTF_FontHeight(font_); }

int Font::getLineSkip() const { return TTF_FontLineSkip(font_); }

int Font::measureWidth(const std::string& utf8) const {
    if (utf8.empty()) return 0;
    auto known = widths_.find(utf8);
    if (known != widths_.end()) return known->second;
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font_, utf8.c_str(), &width, &height) != 0) return 0;  // failures are not remembered
    if (widths_.size() >= kRememberedWidths) widths_.clear();
    widths_.emplace(utf8, width);
    return width;
}

std::size_t Font::fitBytes(const std::string& utf8, int maxWidth) const {
    int extent = 0, count = 0;
    if (utf8.empty() || TTF_MeasureUTF8(font_, utf8.c_str(), std::max(0, maxWidth), &extent, &count) != 0) return 0;
    // SDL2_ttf counts characters, while callers cut the string by bytes.
    return byteOffsetOfCharacter(utf8, count);
}

void Font::drawLine(const std::string& utf8, Color4B color, Image& target, int x, int y) const {
    if (utf8.empty()) return;
    SDL_Surface* line = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!line) {
        Log::error("TEXT: cannot rasterise a line in %s: %s", path_.c_str(), TTF_GetError());
        return;
    }
    // ARGB8888 puts alpha in the top eight bits of each pixel, where the shift by 24 below expects
    // it.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(line);
    if (!argb) return;
    SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= target.getHeight()) continue;
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            std::size_t(row) * std::size_t(argb->pitch));
        for (int col = 0; col < argb->w; ++col) {
            const int tx = x + col;
            const uint32_t coverage = src[col] >> 24;
            if (coverage == 0 || tx < 0 || tx >= target.getWidth()) continue;
            // Scales with rounding: full coverage gives exactly color.a, and 128 of 255 at alpha
            // 128 gives 64.
            const uint8_t alpha = uint8_t((coverage * color.a + 127) / 255);
            // The stronger alpha wins and nothing is blended, so overlapping lines neither build
            // up nor erase each other's edges.
            if (alpha > target.getPixel(tx, ty).a) target.setPixel(tx, ty, Color4B(color.r, color.g, color.b, alpha));
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

}  // namespace vesu
