/*
 * Lays a run's screenshots out on one image, each shrunk and with a numbered name below it. The
 * pictures are loaded and shrunk first, because the largest of them sets the cell size and so the
 * size of the sheet. The sheet is then filled with paper colour, the pictures are copied in and
 * the labels blended over the paper, before it is saved.
 */
#include "desktop/ContactSheet.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/TextRenderer.h"

namespace vesu::desktop {

namespace {

constexpr int kGap = 8;
constexpr int kLabelHeight = 26;
const Color4B kPaper(250, 246, 236, 255);

// `picture` with each kShrink x kShrink block averaged into one pixel.
Image shrunk(const Image& picture) {
    const int k = ContactSheet::kShrink;
    // At least one pixel each way, for a picture smaller than one block. Leftover edge pixels are
    // dropped: of 1366 columns, 341 blocks use 1364.
    Image small(std::max(1, picture.getWidth() / k), std::max(1, picture.getHeight() / k));
    for (int y = 0; y < picture.getHeight() / k; ++y)
        for (int x = 0; x < picture.getWidth() / k; ++x) {
            // Sums need an int: a block of 16 pixels can reach 16 * 255 = 4080.
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    Color4B c = picture.getPixel(x * k + dx, y * k + dy);
                    r += c.r, g += c.g, b += c.b;
                }
            small.setPixel(x, y, Color4B(uint8_t(r / (k * k)), uint8_t(g / (k * k)), uint8_t(b / (k * k)), 255));
        }
    return small;
}

// Does not clip: the picture must fit the sheet at this place, which holds because no cell is
// smaller than its picture.
void place(const Image& picture, Image& sheet, int left, int top) {
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x) sheet.setPixel(left + x, top + y, picture.getPixel(x, y));
}

// The label's coverage blended over the paper at (left, top), clipped to the sheet.
void stamp(const Image& label, Image& sheet, int left, int top) {
    for (int y = 0; y < label.getHeight() && top + y < sheet.getHeight(); ++y)
        for (int x = 0; x < label.getWidth() && left + x < sheet.getWidth(); ++x) {
            Color4B ink = label.getPixel(x, y);
            Color4B under = sheet.getPixel(left + x, top + y);
            // Weighted by the ink's alpha: ink 60 over paper 250 at alpha 128 gives (60 * 128 +
            // 250 * 127) / 255 = 154.
            auto mix = [&](uint8_t a, uint8_t b) { return uint8_t((a * ink.a + b * (255 - ink.a)) / 255); };
            sheet.setPixel(left + x, top + y, Color4B(mix(ink.r, under.r), mix(ink.g, under.g), mix(ink.b, under.b), 255));
        }
}

}  // namespace

bool ContactSheet::write(const std::vector<Picture>& pictures, const std::string& path) {
    // Shrunk as each is read: one screenshot at full size is held at a time, not all of them.
    std::vector<Image> images;
    int cellWidth = 0, cellHeight = 0;
    for (const Picture& picture : pictures) {
        Image full = Image::loadFromFile(picture.path);
        if (full.getWidth() == 0) {
            Log::error("CONTACT SHEET: cannot read %s", picture.path.c_str());
            return false;
        }
        images.push_back(shrunk(full));
        cellWidth = std::max(cellWidth, images.back().getWidth());
        cellHeight = std::max(cellHeight, images.back().getHeight());
    }
    if (images.empty()) {
        Log::error("CONTACT SHEET: no pictures");
        return false;
    }
    int columns = std::min(kColumns, int(images.size()));
    // Rounds up: 5 pictures take (5 + 3) / 4 = 2 rows.
    int rows = (int(images.size()) + kColumns - 1) / kColumns;
    Image sheet(kGap + columns * (cellWidth + kGap), kGap + rows * (cellHeight + kLabelHeight + kGap));
    for (int y = 0; y < sheet.getHeight(); ++y)
        for (int x = 0; x < sheet.getWidth(); ++x) sheet.setPixel(x, y, kPaper);
    TextStyle style;
    style.pointSize = 15;
    style.color = Color4B(60, 42, 32, 255);
    for (size_t i = 0; i < images.size(); ++i) {
        // With 341 x 192 cells, i = 5 is column 1, row 1: left 8 + 349 = 357, top 8 + 226 = 234.
        int left = kGap + int(i % kColumns) * (cellWidth + kGap);
        int top = kGap + int(i / kColumns) * (cellHeight + kLabelHeight + kGap);
        place(images[i], sheet, left, top);
        stamp(TextRenderer::getInstance().render(std::to_string(i + 1) + ". " + pictures[i].name, style), sheet, left,
              top + cellHeight + 3);
    }
    if (!sheet.saveToFile(path)) {
        Log::error("CONTACT SHEET: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace vesu::desktop
