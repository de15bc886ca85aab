#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/PixelRect.h"

namespace vesu {

class Font;

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string fontPath;  // a .ttf/.otf file; missing or bad: the fallback font
    float pointSize = 24;  // rounded to whole points
    Color4B color{255, 255, 255, 255};
    int wrapWidth = 0;     // pixels; 0 = no wrapping, lines break only at '\n'
    TextAlign align = TextAlign::Left;
};

// Lays out and rasterises UTF-8 text with SDL2_ttf into an Image (straight
// alpha: every pixel has the style's colour, coverage in alpha). Measuring
// gives exactly the size render() produces, and needs no renderer or display.
//
// Layout: lines break at '\n' and, with a wrap width, greedily at spaces (a
// word wider than the wrap width is cut between characters); a paragraph's
// last line of one word takes the word before it along when both fit. The block is
// wrapWidth wide when wrapping, else as wide as its widest line; each line is
// aligned within it. Height = (lines - 1) * line skip + line height. Empty text
// measures 0 x 0. Fonts are opened once per (file, size) and kept.
// Engine thread only.
class TextRenderer {
public:
    static constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The process-wide instance; tests may build their own.
    static TextRenderer& getInstance();

    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // 0 x 0 if no font (not even the fallback) can be opened (logged).
    [[nodiscard]] PixelSize measure(const std::string& utf8, const TextStyle& style);
    // Empty image for empty text or no usable font.
    [[nodiscard]] Image render(const std::string& utf8, const TextStyle& style);
    // The lines the layout makes of `utf8`.
    [[nodiscard]] std::vector<std::string> breakLines(const std::string& utf8, const TextStyle& style);
    // Where each laid-out line of a text lies in render()'s image.
    struct LineBox {
        std::size_t begin = 0;   // bytes [begin, begin + length) of the text
        std::size_t length = 0;
        int x = 0;               // pixels from the image's left, its top at index * lineSkip
    };
    struct Layout {
        std::vector<LineBox> lines;
        int lineSkip = 0;
        int lineHeight = 0;
    };
    // The layout render() draws; no lines for empty text or no usable font.
    [[nodiscard]] Layout layoutText(const std::string& utf8, const TextStyle& style);
    // Where the bytes [begin, end) of `utf8`, laid out as `layout`, are drawn in
    // render()'s image: one box per line they are on (the line's full height,
    // top-down pixel rows). Empty for an empty range or no usable font.
    [[nodiscard]] std::vector<PixelRect> rangeBoxes(const Layout& layout, const std::string& utf8,
                                                    const TextStyle& style, std::size_t begin, std::size_t end);
    [[nodiscard]] std::vector<PixelRect> rangeBoxes(const std::string& utf8, const TextStyle& style,
                                                    std::size_t begin, std::size_t end) {
        return rangeBoxes(layoutText(utf8, style), utf8, style, begin, end);
    }

private:
    // The font for the style, falling back to DejaVu Sans with one log line
    // per missing file. Null (logged) if the fallback fails too.
    Font* fontFor(const TextStyle& style);
    // A laid-out line: bytes [begin, begin + length) of the text.
    struct LineSpan {
        std::size_t begin;
        std::size_t length;
    };
    std::vector<LineSpan> layout(const std::string& utf8, const TextStyle& style, Font*& font);
    static std::vector<LineSpan> wrapParagraph(const Font& font, const std::string& paragraph, std::size_t offset,
                                               int wrapWidth);
    static void keepTwoWordsOnTheLastLine(const Font& font, const std::string& paragraph, std::size_t offset,
                                          int wrapWidth, std::vector<LineSpan>& lines);
    static int lineX(const Font& font, const std::string& line, int blockWidth, TextAlign align);
    static PixelSize blockSize(const Font& font, const std::vector<std::string>& lines, const TextStyle& style);

    std::map<std::string, std::unique_ptr<Font>> fonts_;
    std::set<std::string> missingFiles_;
    bool started_ = false;
};

}  // namespace vesu
