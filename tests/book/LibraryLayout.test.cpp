#include <gtest/gtest.h>

#include "Classes/LibraryLayout.h"

TEST(LibraryLayout, ExtraShelvesBackgroundsAndScrollRangeFollowTheBookCount) {
    struct Case {
        int books;
        std::vector<float> shelves;
        std::vector<float> backgrounds;
        float limit;
    };
    // Sixteen books need six rows, so five shelves are added, and the second background lies 1536
    // below the first. Six books still fit two rows and so equal four.
    const Case cases[] = {
        {0, {}, {}, 0},
        {3, {}, {}, 0},
        {4, {90}, {-768}, -10},
        {6, {90}, {-768}, -10},
        {10, {90, -180, -450}, {-768}, -550},
        {16, {90, -180, -450, -720, -990}, {-768, -2304}, -1090},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.books);
        std::vector<float> shelves;
        for (int i = 0; i < LibraryLayout::extraShelfCount(c.books); ++i)
            shelves.push_back(LibraryLayout::extraShelfY(i));
        EXPECT_EQ(shelves, c.shelves);
        EXPECT_EQ(LibraryLayout::backgroundYs(c.books), c.backgrounds);
        EXPECT_FLOAT_EQ(LibraryLayout::scrollLimit(c.books), c.limit);
    }
}

TEST(LibraryLayout, ScrollingStaysStrictlyInsideItsRange) {
    // These limits end the range below its start at 384, so every height is refused.
    for (int books : {3, 4}) {
        float limit = LibraryLayout::scrollLimit(books);
        for (float y : {0.0f, 384.0f, 385.0f, 500.0f})
            EXPECT_FALSE(LibraryLayout::canScrollTo(y, limit)) << books;
    }
    float ten = LibraryLayout::scrollLimit(10);
    EXPECT_FALSE(LibraryLayout::canScrollTo(384, ten));
    EXPECT_TRUE(LibraryLayout::canScrollTo(384.5f, ten));
    EXPECT_TRUE(LibraryLayout::canScrollTo(549.5f, ten));
    EXPECT_FALSE(LibraryLayout::canScrollTo(550, ten));
}

TEST(LibraryLayout, TheScrollLimitLiftsTheLowestButtonTwentyPointsAboveTheScreensBottom) {
    struct Case {
        float lowestBottom, visibleBottom, limit;
    };
    const Case cases[] = {
        {171, 0, 0},         // one row: already on screen at rest
        {20, 0, 0},          // exactly at the margin
        {18, 0, -387},       // a second row: rises 2 points, a point short of the open range's end
        {-252, 0, -657},     // a fourth row
        {-252, 68.6f, -725.6f},  // the same on a 2340 x 1080 screen, cropped at the bottom
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LibraryLayout::scrollLimitShowing(c.lowestBottom, c.visibleBottom), c.limit) << c.lowestBottom;
}

TEST(LibraryLayout, TallCoversLiftTheirPlatesClearOfTheNextRow) {
    // Small covers keep the plate 69 below; a 208-high cover (104 shown) lifts it to 62 below, 3 points
    // above the next row's cover top (105 + 52 = 157; the 36-high plate's bottom at 178 - 18 = 160).
    EXPECT_EQ(LibraryLayout::buttonPosition(4, 18, 72), LibraryLayout::buttonPosition(4));
    EXPECT_EQ(LibraryLayout::buttonPosition(0, 208, 72), vesu::Point(190, 240 - 62));
    EXPECT_EQ(LibraryLayout::buttonPosition(0, 180, 72), vesu::Point(190, 240 - 69)) << "the tallest that fits";
    // The badge at the cover's right edge, its top at the cover's top.
    EXPECT_EQ(LibraryLayout::badgePosition(4, vesu::Size(260, 208), 112), vesu::Point(340 + 65, 105 + 52 - 28));
}

TEST(LibraryLayout, BooksStandThreeToAShelfWithTheirPlatesBelow) {
    // Column is index % 3 and row is index / 3, so index 2 ends the first row at 190 + 2 * 150 =
    // 490.
    EXPECT_EQ(LibraryLayout::coverPosition(0), vesu::Point(190, 240));
    EXPECT_EQ(LibraryLayout::coverPosition(2), vesu::Point(490, 240));
    EXPECT_EQ(LibraryLayout::coverPosition(4), vesu::Point(340, 105));
    EXPECT_EQ(LibraryLayout::buttonPosition(4), vesu::Point(340, 36));
    EXPECT_EQ(LibraryLayout::coverPosition(9), vesu::Point(190, -165));
}
