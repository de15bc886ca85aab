/*
 * Turns a book count or index into positions, three books to a row, with lower rows and shelves at
 * smaller y. Shelf figures build on extraShelfCount, and cover, plate and badge positions on
 * coverPosition. canScrollTo takes the negative limits that the two scroll functions return.
 */
#include "Classes/LibraryLayout.h"

#include <algorithm>

namespace {
constexpr int kBooksPerShelf = 3;
constexpr float kFirstExtraShelfY = 90;
constexpr float kShelfSpacing = 270;
constexpr float kBackgroundStartY = 768;
constexpr float kBackgroundHeight = 1536;
constexpr float kRowSpacing = 135;  // between rows of books, in book-layer points
constexpr float kPlateDrop = 69;    // a plate below its cover
}  // namespace

int LibraryLayout::extraShelfCount(int books) {
    if (books <= kBooksPerShelf) return 0;
    // The first shelf is counted in, so 6 books give 2 rows and 1 extra shelf, while 7 give 2.
    int rows = books / kBooksPerShelf;
    return books % kBooksPerShelf == 0 ? rows - 1 : rows;
}

float LibraryLayout::extraShelfY(int shelf) {
    return kFirstExtraShelfY - kShelfSpacing * float(shelf);
}

std::vector<float> LibraryLayout::backgroundYs(int books) {
    std::vector<float> ys;
    float mark = kBackgroundStartY;
    for (int shelf = 0; shelf < extraShelfCount(books); ++shelf) {
        // One tile serves several shelves: shelf 0 at 90 is under 768 and adds -768; the next
        // under the mark is shelf 4 at -990, adding -2304.
        if (extraShelfY(shelf) < mark) {
            mark -= kBackgroundHeight;
            ys.push_back(mark);
        }
    }
    return ys;
}

float LibraryLayout::scrollLimit(int books) {
    int shelves = extraShelfCount(books);
    return shelves == 0 ? 0.0f : extraShelfY(shelves - 1) - 100;
}

float LibraryLayout::scrollLimitShowing(float lowestButtonBottom, float visibleBottom) {
    const float rise = visibleBottom + kButtonMargin - lowestButtonBottom;
    // The 1 makes up for canScrollTo's strict bound: a rise of 70 gives -455, so the root can
    // still reach 454.
    return rise > 0 ? -(kRootRestY + rise + 1) : 0.0f;
}

vesu::Point LibraryLayout::coverPosition(int index) {
    return vesu::Point(float(190 + 150 * (index % kBooksPerShelf)),
                       240 - kRowSpacing * float(index / kBooksPerShelf));
}

vesu::Point LibraryLayout::buttonPosition(int index) {
    vesu::Point cover = coverPosition(index);
    return vesu::Point(cover.x, cover.y - kPlateDrop);
}

vesu::Point LibraryLayout::buttonPosition(int index, float coverHeight, float plateHeight) {
    const vesu::Point cover = coverPosition(index);
    // Half-size pictures: a half height is a quarter of the picture's.
    const float nextCoverTop = cover.y - kRowSpacing + coverHeight / 4;
    // In the top row, covers 240 high and plates 40 high give 105 + 60 + 3 + 10 = 178, which beats
    // 240 - 69 = 171.
    const float lowest = nextCoverTop + kRowGap + plateHeight / 4;
    return vesu::Point(cover.x, std::max(cover.y - kPlateDrop, lowest));
}

vesu::Point LibraryLayout::badgePosition(int index, vesu::Size coverSize, float badgeHeight) {
    const vesu::Point cover = coverPosition(index);
    return vesu::Point(cover.x + coverSize.width / 4, cover.y + coverSize.height / 4 - badgeHeight / 4);
}

bool LibraryLayout::canScrollTo(float rootY, float limit) {
    return rootY > kRootRestY && rootY < -limit;
}
