#include "Classes/LibraryLayout.h"

namespace {
constexpr int kBooksPerShelf = 3;
constexpr float kFirstExtraShelfY = 90;
constexpr float kShelfSpacing = 270;
constexpr float kBackgroundStartY = 768;
constexpr float kBackgroundHeight = 1536;
}  // namespace

int LibraryLayout::extraShelfCount(int books) {
    if (books <= kBooksPerShelf) return 0;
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
    return rise > 0 ? -(kRootRestY + rise + 1) : 0.0f;
}

vesu::Point LibraryLayout::coverPosition(int index) {
    return vesu::Point(float(190 + 150 * (index % kBooksPerShelf)),
                       float(240 - 135 * (index / kBooksPerShelf)));
}

vesu::Point LibraryLayout::buttonPosition(int index) {
    vesu::Point cover = coverPosition(index);
    return vesu::Point(cover.x, cover.y - 69);
}

bool LibraryLayout::canScrollTo(float rootY, float limit) {
    return rootY > kRootRestY && rootY < -limit;
}
