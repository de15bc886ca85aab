/*
 * Turns UTF-8 text into lines, pixel sizes, range boxes and finished images, using fonts opened on
 * demand and kept by path and size. Text is cut into paragraphs at newlines, then wrapped into
 * spans of byte offsets into the whole string, and these spans feed both the drawing and the
 * geometry. Measuring, rendering and range boxes share the same line breaking, block size and
 * alignment arithmetic, so their results agree for the same text and style. If SDL2_ttf did not
 * start or no font opens, the results are empty.
 */
#include "engine/gfx/TextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/gfx/Font.h"

namespace vesu {

namespace {

// Keeps empty parts: "a  b" split at spaces gives "a", "", "b", and empty text gives one empty
// part. The callers rely on this, because they recover byte offsets by adding each part's size
// plus one for its separator.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Length of the leading UTF-8 character, found by skipping continuation bytes (10xxxxxx). It gives
// 0 only for an empty string.
std::size_t firstCharacterBytes(const std::string& utf8) {
    std::size_t pos = 1;
    while (pos < utf8.size() && (static_cast<unsigned char>(utf8[pos]) & 0xc0) == 0x80) ++pos;
    return std::min(pos, utf8.size());
}

}  // namespace

TextRenderer& TextRenderer::getInstance() {
    static TextRenderer instance;
    return instance;
}

TextRenderer::TextRenderer() {
    started_ = TTF_Init() == 0;
    if (!started_) Log::error("TEXT: cannot start SDL2_ttf: %s", TTF_GetError());
}

TextRenderer::~TextRenderer() {
    // The fonts must be closed while SDL2_ttf is still running; left to the member's own
    // destruction, they would go after TTF_Quit.
    fonts_.clear();
    if (started_) TTF_Quit();
}

// The returned font stays owned by fonts_, so callers must not delete it. The map holds it through
// a unique_ptr, so the pointer stays valid when other fonts are added.
Font* TextRenderer::fontFor(const TextStyle& style) {
    if (!started_) return nullptr;
    const int points = std::max(1, int(std::lround(style.pointSize)));
    std::string path = style.fontPath.empty() ? std::string(kFallbackFontPath) : style.fontPath;
    // Replaced before the key is built, so a missing file shares the fallback's cached entry
    // instead of being tried again.
    if (missingFiles_.count(path)) path = kFallbackFontPath;
    const std::string key = path + "@" + std::to_string(points);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();

    std::unique_ptr<Font> font = Font::open(path, points);
    if (!font && path != kFallbackFontPath) {
        Log::error("TEXT: cannot open font %s (%s); using %s", path.c_str(), TTF_GetError(), kFallbackFontPath);
        // Recorded by path alone, so one failure covers every size of that file. The retry below
        // runs with the fallback path and so cannot recurse a second time.
        missingFiles_.insert(path);
        return fontFor(TextStyle{kFallbackFontPath, style.pointSize, style.color, style.wrapWidth, style.align});
    }
    if (!font) {
        Log::error("TEXT: cannot open the fallback font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    Font* raw = font.get();
    fonts_.emplace(key, std::move(font));
    return raw;
}

// Greedy wrapping at single spaces; a line break takes the space it replaces.
std::vector<TextRenderer::LineSpan> TextRenderer::wrapParagraph(const Font& font, const std::string& paragraph,
                                                                std::size_t offset, int wrapWidth) {
    // Example with every character 1 wide and wrapWidth 7: in "one two six", "one two" (bytes 0 to
    // 7) fits and adding "six" makes 11, so the spans are {0,7} and {8,3}. The last step then
    // turns them into {0,3} and {4,7}: "one" and "two six".
    std::vector<LineSpan> lines;
    std::size_t lineBegin = 0, lineEnd = 0;  // within the paragraph
    bool started = false;
    std::size_t wordBegin = 0;
    for (const std::string& whole : split(paragraph, ' ')) {
        std::string word = whole;
        // The 1 counts the space between the line so far and this word. The whole candidate is
        // measured again, not the sum of its words' widths.
        const std::size_t candidateEnd = started ? lineEnd + 1 + word.size() : wordBegin + word.size();
        const std::size_t candidateBegin = started ? lineBegin : wordBegin;
        if (font.measureWidth(paragraph.substr(candidateBegin, candidateEnd - candidateBegin)) <= wrapWidth) {
            lineBegin = candidateBegin;
            lineEnd = candidateEnd;
            started = true;
            wordBegin = candidateEnd + 1;
            continue;
        }
        if (started) lines.push_back({offset + lineBegin, lineEnd - lineBegin});
        std::size_t at = wordBegin;
        while (font.measureWidth(word) > wrapWidth) {
            std::size_t cut = font.fitBytes(word, wrapWidth);
            // Takes at least one character even if it is wider than the line; with a cut of 0 the
            // word would never shrink and the loop would not end.
            if (cut == 0) cut = firstCharacterBytes(word);
            lines.push_back({offset + at, cut});
            word.erase(0, cut);
            at += cut;
        }
        // What remains of the word opens a new line, which the following words may still join.
        lineBegin = at;
        lineEnd = at + word.size();
        started = true;
        wordBegin = lineEnd + 1;
    }
    lines.push_back({offset + lineBegin, lineEnd - lineBegin});
    keepTwoWordsOnTheLastLine(font, paragraph, offset, wrapWidth, lines);
    return lines;
}

// A last line of one word takes the word before it down too, when both fit
// and the line above keeps a word.
void TextRenderer::keepTwoWordsOnTheLastLine(const Font& font, const std::string& paragraph, std::size_t offset,
                                             int wrapWidth, std::vector<LineSpan>& lines) {
    if (lines.size() < 2) return;
    LineSpan& above = lines[lines.size() - 2];
    LineSpan& last = lines.back();
    const std::string lastText = paragraph.substr(last.begin - offset, last.length);
    if (lastText.empty() || lastText.find(' ') != std::string::npos) return;
    // Lines broken at a space lie one byte apart, while the pieces of a cut word touch.
    if (last.begin != above.begin + above.length + 1) return;  // a cut word, not two lines of words
    const std::size_t space = paragraph.substr(above.begin - offset, above.length).rfind(' ');
    // With no space, or only a leading one, moving the word would leave the line above empty.
    if (space == std::string::npos || space == 0) return;
    const std::size_t movedBegin = above.begin + space + 1;
    const std::size_t lastEnd = last.begin + last.length;
    if (font.measureWidth(paragraph.substr(movedBegin - offset, lastEnd - movedBegin)) > wrapWidth) return;
    above.length = space;
    last = {movedBegin, lastEnd - movedBegin};
}

// Sets `font` to null for empty text or when no font opens, and then returns no lines. Otherwise
// there is at least one line, as an empty paragraph still yields an empty span.
std::vector<TextRenderer::LineSpan> TextRenderer::layout(const std::string& utf8, const TextStyle& style,
                                                         Font*& font) {
    font = utf8.empty() ? nullptr : fontFor(style);
    if (!font) return {};
    std::vector<LineSpan> lines;
    std::size_t offset = 0;
    for (const std::string& paragraph : split(utf8, '\n')) {
        if (style.wrapWidth <= 0) {
            lines.push_back({offset, paragraph.size()});
        } else {
            for (const LineSpan& line : wrapParagraph(*font, paragraph, offset, style.wrapWidth)) lines.push_back(line);
        }
        // The 1 steps over the newline: in "ab\ncd" the second paragraph starts at byte 3.
        offset += paragraph.size() + 1;
    }
    return lines;
}

std::vector<std::string> TextRenderer::breakLines(const std::string& utf8, const TextStyle& style) {
    Font* font = nullptr;
    std::vector<std::string> lines;
    for (const LineSpan& line : layout(utf8, style, font)) lines.push_back(utf8.substr(line.begin, line.length));
    return lines;
}

int TextRenderer::lineX(const Font& font, const std::string& line, int blockWidth, TextAlign align) {
    const int lineWidth = font.measureWidth(line);
    if (align == TextAlign::Center) return (blockWidth - lineWidth) / 2;
    if (align == TextAlign::Right) return blockWidth - lineWidth;
    return 0;
}

// Uses the same blockSize and lineX as render, so each x is where that line is drawn in the image.
TextRenderer::Layout TextRenderer::layoutText(const std::string& utf8, const TextStyle& style) {
    Layout result;
    Font* font = nullptr;
    const std::vector<LineSpan> spans = layout(utf8, style, font);
    if (!font) return result;
    std::vector<std::string> lines;
    for (const LineSpan& line : spans) lines.push_back(utf8.substr(line.begin, line.length));
    const int blockWidth = blockSize(*font, lines, style).width;
    for (std::size_t i = 0; i < spans.size(); ++i)
        result.lines.push_back({spans[i].begin, spans[i].length, lineX(*font, lines[i], blockWidth, style.align)});
    result.lineSkip = font->getLineSkip();
    result.lineHeight = font->getLineHeight();
    return result;
}

// Takes a half-open byte range and gives one box for each line it touches, relative to the block's
// top left. The layout must come from the same text and style, since the offsets and widths are
// looked up again here.
std::vector<PixelRect> TextRenderer::rangeBoxes(const Layout& layout, const std::string& utf8, const TextStyle& style,
                                                std::size_t begin, std::size_t end) {
    std::vector<PixelRect> boxes;
    end = std::min(end, utf8.size());
    Font* font = begin < end ? fontFor(style) : nullptr;
    if (!font) return boxes;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const LineBox& line = layout.lines[i];
        const std::size_t from = std::max(begin, line.begin);
        const std::size_t to = std::min(end, line.begin + line.length);
        // A range holding only a newline or a space lost to wrapping overlaps no line and gets no
        // box.
        if (from >= to) continue;
        // Both edges are measured from the line's start. For a line at byte 4 of length 7 and a
        // range 6 to 20, the box runs from the width of 2 bytes to the width of 7.
        const int left = line.x + font->measureWidth(utf8.substr(line.begin, from - line.begin));
        const int right = line.x + font->measureWidth(utf8.substr(line.begin, to - line.begin));
        boxes.push_back(PixelRect{left, int(i) * layout.lineSkip, right - left, layout.lineHeight});
    }
    return boxes;
}

PixelSize TextRenderer::blockSize(const Font& font, const std::vector<std::string>& lines, const TextStyle& style) {
    // Also keeps the unsigned size() - 1 below from wrapping round.
    if (lines.empty()) return {};
    // A positive wrap width is the block's width even if all lines are shorter, so alignment works
    // against the full column.
    int width = style.wrapWidth;
    if (width <= 0) {
        for (const std::string& line : lines) width = std::max(width, font.measureWidth(line));
    }
    // The last line counts its full height, not a skip: 3 lines with skip 20 and height 18 give 2
    // * 20 + 18 = 58.
    const int height = int(lines.size() - 1) * font.getLineSkip() + font.getLineHeight();
    return {width, height};
}

PixelSize TextRenderer::measure(const std::string& utf8, const TextStyle& style) {
    std::vector<std::string> lines = breakLines(utf8, style);
    // No lines means empty text or no font, so the lookup is skipped; otherwise it finds the font
    // that breakLines has just cached.
    Font* font = lines.empty() ? nullptr : fontFor(style);
    return font ? blockSize(*font, lines, style) : PixelSize{};
}

Image TextRenderer::render(const std::string& utf8, const TextStyle& style) {
    std::vector<std::string> lines = breakLines(utf8, style);
    Font* font = lines.empty() ? nullptr : fontFor(style);
    if (!font) return {};
    const PixelSize size = blockSize(*font, lines, style);
    Image image(size.width, size.height);
    if (image.isEmpty()) return image;  // e.g. only empty lines with no width
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int x = lineX(*font, lines[i], size.width, style.align);
        font->drawLine(lines[i], style.color, image, x, int(i) * font->getLineSkip());
    }
    return image;
}

}  // namespace vesu
