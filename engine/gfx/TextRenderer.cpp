#include "engine/gfx/TextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/gfx/Font.h"

namespace vesu {

namespace {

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
    fonts_.clear();
    if (started_) TTF_Quit();
}

Font* TextRenderer::fontFor(const TextStyle& style) {
    if (!started_) return nullptr;
    const int points = std::max(1, int(std::lround(style.pointSize)));
    std::string path = style.fontPath.empty() ? std::string(kFallbackFontPath) : style.fontPath;
    if (missingFiles_.count(path)) path = kFallbackFontPath;
    const std::string key = path + "@" + std::to_string(points);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();

    std::unique_ptr<Font> font = Font::open(path, points);
    if (!font && path != kFallbackFontPath) {
        Log::error("TEXT: cannot open font %s (%s); using %s", path.c_str(), TTF_GetError(), kFallbackFontPath);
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

std::vector<std::string> TextRenderer::wrapParagraph(const Font& font, const std::string& paragraph, int wrapWidth) {
    std::vector<std::string> lines;
    std::string current;
    bool started = false;
    for (std::string word : split(paragraph, ' ')) {
        std::string candidate = started ? current + " " + word : word;
        if (font.measureWidth(candidate) <= wrapWidth) {
            current = std::move(candidate);
            started = true;
            continue;
        }
        if (started) lines.push_back(current);
        while (font.measureWidth(word) > wrapWidth) {
            std::size_t cut = font.fitBytes(word, wrapWidth);
            if (cut == 0) cut = firstCharacterBytes(word);
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        current = word;
        started = true;
    }
    lines.push_back(current);
    return lines;
}

std::vector<std::string> TextRenderer::breakLines(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty()) return {};
    Font* font = fontFor(style);
    if (!font) return {};
    std::vector<std::string> lines;
    for (const std::string& paragraph : split(utf8, '\n')) {
        if (style.wrapWidth <= 0) {
            lines.push_back(paragraph);
            continue;
        }
        for (std::string& line : wrapParagraph(*font, paragraph, style.wrapWidth)) lines.push_back(std::move(line));
    }
    return lines;
}

PixelSize TextRenderer::blockSize(const Font& font, const std::vector<std::string>& lines, const TextStyle& style) {
    if (lines.empty()) return {};
    int width = style.wrapWidth;
    if (width <= 0) {
        for (const std::string& line : lines) width = std::max(width, font.measureWidth(line));
    }
    const int height = int(lines.size() - 1) * font.getLineSkip() + font.getLineHeight();
    return {width, height};
}

PixelSize TextRenderer::measure(const std::string& utf8, const TextStyle& style) {
    std::vector<std::string> lines = breakLines(utf8, style);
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
        const int lineWidth = font->measureWidth(lines[i]);
        int x = 0;
        if (style.align == TextAlign::Center) x = (size.width - lineWidth) / 2;
        if (style.align == TextAlign::Right) x = size.width - lineWidth;
        font->drawLine(lines[i], style.color, image, x, int(i) * font->getLineSkip());
    }
    return image;
}

}  // namespace vesu
