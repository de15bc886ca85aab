#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/gfx/Color.h"
#include "engine/gfx/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace vesu {

// One TrueType font file opened at one point size (SDL2_ttf). Measures and
// rasterises single lines of UTF-8 text; layout over several lines is
// TextRenderer's. Needs no renderer or display. Engine thread only.
class Font {
public:
    // Null (no log; the caller decides about fallbacks) if the file cannot be
    // read (FileBytes) or opened as a font. SDL2_ttf must be initialised (TextRenderer does it).
    [[nodiscard]] static std::unique_ptr<Font> open(const std::string& path, int pointSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    [[nodiscard]] const std::string& getPath() const { return path_; }
    [[nodiscard]] int getPointSize() const { return pointSize_; }
    // Height of one line's pixels and the distance between baselines.
    [[nodiscard]] int getLineHeight() const;
    [[nodiscard]] int getLineSkip() const;

    // Width in pixels of one line (no line breaks inside); 0 on failure.
    // Widths are remembered (up to kRememberedWidths lines, then forgotten at
    // once): wrapping measures every line start, again whenever a page's text
    // is laid out anew.
    [[nodiscard]] int measureWidth(const std::string& utf8) const;
    static constexpr std::size_t kRememberedWidths = 4096;
    // Bytes of the longest start of `utf8` that fits in maxWidth pixels, cut at
    // a character boundary.
    [[nodiscard]] std::size_t fitBytes(const std::string& utf8, int maxWidth) const;
    // Draws one line at (x, y) into `target` in `color`, coverage going into
    // alpha (straight). Pixels outside the target are skipped.
    void drawLine(const std::string& utf8, Color4B color, Image& target, int x, int y) const;

private:
    Font() = default;

    TTF_Font* font_ = nullptr;
    std::string bytes_;  // the font file, which SDL2_ttf reads glyphs from while open
    std::string path_;
    int pointSize_ = 0;
    mutable std::unordered_map<std::string, int> widths_;
};

}  // namespace vesu
