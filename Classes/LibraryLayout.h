#pragma once

#include <vector>

#include "engine/base/Point.h"
#include "engine/base/Size.h"

// Where the library shelf puts its extra shelves, backgrounds and books for a
// catalogue of n books, and how far it scrolls. Shelves and backgrounds are in
// the coordinates of the shelf's root artwork; covers and buttons in those of
// its book layer. Pure figures; any thread.
class LibraryLayout {
public:
    static constexpr float kRootRestY = 384;  // the root's y before any scrolling

    // ceil(n / 3) - 1: the scene file holds the first shelf; 0 for n <= 3.
    [[nodiscard]] static int extraShelfCount(int books);
    // 90, -180, -450 ... (the first shelf of the scene file stands 270 above).
    [[nodiscard]] static float extraShelfY(int shelf);
    // The y of each background tile added below the scene's own, in order.
    [[nodiscard]] static std::vector<float> backgroundYs(int books);
    // The last extra shelf's y - 100; 0 with no extra shelf.
    [[nodiscard]] static float scrollLimit(int books);
    // How far below the visible bottom the last row's buttons may stand.
    static constexpr float kButtonMargin = 20;
    // The scroll limit that lets the wall rise until the lowest button,
    // whose bottom is at `lowestButtonBottom` on the screen with the wall at
    // rest, stands kButtonMargin above `visibleBottom` (a point short of it,
    // the range being open); 0 when it already does at rest.
    [[nodiscard]] static float scrollLimitShowing(float lowestButtonBottom, float visibleBottom);
    // Book i at (190 + 150 (i mod 3), 240 - 135 (i div 3)).
    [[nodiscard]] static vesu::Point coverPosition(int index);
    // Its read, download or coming-soon plate, 69 below the cover.
    [[nodiscard]] static vesu::Point buttonPosition(int index);
    // The same for a cover picture `coverHeight` high and a plate `plateHeight`
    // high (both shown at half size): 69 below the cover, or as much less as
    // keeps the plate kRowGap above the next row's cover when the cover is tall.
    static constexpr float kRowGap = 3;
    [[nodiscard]] static vesu::Point buttonPosition(int index, float coverHeight, float plateHeight);
    // The new badge (`badgeHeight` high, at half size) at the cover's right
    // edge with its top at the cover's top, so it never reaches the row above.
    [[nodiscard]] static vesu::Point badgePosition(int index, vesu::Size coverSize, float badgeHeight);
    // A drag moves the root only strictly between 384 and -(scroll limit).
    [[nodiscard]] static bool canScrollTo(float rootY, float scrollLimit);
};
