// The panel under each story page's text, as the reader sees it once the
// intro has shown the text: the panel hides what lies behind it (with the
// text hidden, every pixel inside its rim is the panel picture's own
// colour), and the text and
// the lit read-along word stand out from it by the WCAG contrast ratio
// (7:1 for the text, 4.5:1 for the lit word, sRGB relative luminance).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/PageProfile.h"
#include "Classes/ReadAlong.h"
#include "Classes/SceneTable.h"
#include "engine/director/Director.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/PageDriver.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;
using book::testkit::PageDriver;
using vesu::Color3B;
using vesu::Color4B;
using vesu::Node;
using vesu::Point;

namespace {

// Undoes the sRGB curve for one 8-bit channel, giving 0 to 1: a straight line near black, a power
// above it. For 119, c is 0.4667 and the result about 0.1845.
double linear(uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1.
double luminance(Color3B c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

// Sorting the luminances makes the order of the arguments irrelevant, and the 0.05 keeps black
// from dividing by zero. The result runs from 1 for equal colours to 21.
double contrast(Color3B a, Color3B b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ContrastRatio, MatchesTheKnownRatios) {
    EXPECT_NEAR(contrast(Color3B::black(), Color3B::white()), 21.0, 1e-9);
    EXPECT_NEAR(contrast(Color3B(119, 119, 119), Color3B::white()), 4.48, 0.01);
    EXPECT_NEAR(contrast(Color3B(255, 0, 0), Color3B::white()), 4.0, 0.01);
}

std::string hex(Color3B c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

// A rectangle of surface pixels, [x0, x1) x [y0, y1), rows top-down.
struct PixelBox {
    int x0, y0, x1, y1;
    [[nodiscard]] bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The node's bounding box on the surface, grown by `grow` pixels on each side.
PixelBox pixelBoxOf(const Node* node, float grow) {
    // The bounding box is in the parent's space, so its corners go through the parent to world
    // space and then to pixels. A node without a parent is taken to be in world space already.
    const vesu::Rect box = node->getBoundingBox();
    const Node* parent = node->getParent();
    Point a = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
    Point b = parent ? parent->convertToWorldSpace(Point(box.getMaxX(), box.getMaxY())) : Point(box.getMaxX(), box.getMaxY());
    a = PageDriver::pixelsOf(a);
    b = PageDriver::pixelsOf(b);
    // Pixel rows run downwards, so the lower corner may come out with the larger y; min and max
    // sort that out. A negative grow shrinks the box instead, as the panel check does with its
    // rim.
    return {int(std::floor(std::min(a.x, b.x) - grow)), int(std::floor(std::min(a.y, b.y) - grow)),
            int(std::ceil(std::max(a.x, b.x) + grow)), int(std::ceil(std::max(a.y, b.y) + grow))};
}

// A node counts as shown when it and all its ancestors are visible; a null node gives true.
bool isShown(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Adds the root and then its whole subtree, parents before children, hidden nodes included.
void collect(Node* root, std::vector<Node*>& out) {
    out.push_back(root);
    for (Node* child : root->getChildren()) collect(child, out);
}

bool isPanelName(const std::string& name) { return name == "textPanel" || name == "bgNarration"; }

bool near(Color4B drawn, Color3B own) {
    const int tolerance = 3;  // the picture's texels resampled onto the surface
    return std::abs(drawn.r - own.r) <= tolerance && std::abs(drawn.g - own.g) <= tolerance &&
           std::abs(drawn.b - own.b) <= tolerance;
}

std::vector<SceneList> builtStoryPages() {
    std::vector<SceneList> pages;
    // Keeps the scenes whose profile names a class, in table order; each becomes one test below.
    for (const SceneEntry& entry : SceneTable::entries())
        if (*PageProfile::of(entry.scene).className != '\0') pages.push_back(entry.scene);
    return pages;
}

// Inside the panel picture's rim, rounded corners and dotted inner line.
constexpr float kRimInset = 28.0f;

}  // namespace

class StoryTextPanel : public ::testing::TestWithParam<SceneList> {};

TEST_P(StoryTextPanel, NothingShowsThroughItAndItsTextAndLitWordReadClearly) {
    const SceneList scene = GetParam();
    DataFolder data;
    // A process per page keeps one page's state from reaching the next.
    inFreshProcess([&] {
        BookHarness book(data.path(), 1366, 768, /*draw=*/true);
        PageDriver pages(book);
        ASSERT_NE(pages.open(scene, English), nullptr);
        // The intro has to be over before the nodes are gathered, because texts still hidden would
        // be passed over below.
        pages.finishIntro();
        book.advance(0.5f);
        std::vector<Node*> nodes;
        collect(PageDriver::runningLayer(), nodes);
        vesu::Sprite* panel = nullptr;
        std::vector<vesu::Label*> texts;
        for (Node* node : nodes) {
            if (!isShown(node)) continue;
            if (auto* sprite = dynamic_cast<vesu::Sprite*>(node); sprite && isPanelName(node->getName()))
                panel = sprite;
            // rfind with position 0 tests for a prefix, so a name such as storyText2 counts as
            // well.
            if (auto* label = dynamic_cast<vesu::Label*>(node); label && node->getName().rfind("storyText", 0) == 0)
                texts.push_back(label);
        }
        // A page with neither panel nor text is skipped; one without the other is a failure.
        if (!panel && texts.empty()) GTEST_SKIP() << "the page shows no text";
        ASSERT_NE(panel, nullptr) << "the text lies on no panel";
        ASSERT_FALSE(texts.empty()) << "the intro showed no text";
        ASSERT_NE(panel->getTexture(), nullptr);

        const vesu::Image picture = vesu::Image::loadFromFile(
            vesu::FileUtils::getInstance().fullPathForFilename(panel->getTexture()->getPath()));
        ASSERT_FALSE(picture.isEmpty());
        // The middle of the picture stands for the whole panel's colour, so the picture needs a
        // plain centre.
        const Color4B middle = picture.getPixel(picture.getWidth() / 2, picture.getHeight() / 2);
        EXPECT_EQ(middle.a, 255) << "the panel's picture is see-through";
        const Color3B own(middle.r, middle.g, middle.b);

        // The texts hidden for this frame, the whole panel inside its rim must be its own colour.
        for (vesu::Label* text : texts) text->setVisible(false);
        const vesu::Image frame = book.drawnFrame();
        for (vesu::Label* text : texts) text->setVisible(true);
        ASSERT_FALSE(frame.isEmpty());
        const PixelBox inner = pixelBoxOf(panel, -kRimInset);
        int free = 0, differing = 0;
        double r = 0, g = 0, b = 0;
        std::string firstDiffering;
        // Clamped to the frame, so a panel partly off the surface is read only where pixels exist.
        for (int y = std::max(inner.y0, 0); y < std::min(inner.y1, frame.getHeight()); ++y) {
            for (int x = std::max(inner.x0, 0); x < std::min(inner.x1, frame.getWidth()); ++x) {
                const Color4B drawn = frame.getPixel(x, y);
                ++free;
                // Pixels enter the sums whether they differ or not, so the mean is the colour
                // really drawn behind the text.
                r += drawn.r;
                g += drawn.g;
                b += drawn.b;
                if (near(drawn, own)) continue;
                if (differing++ == 0)
                    firstDiffering = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                                     hex(Color3B(drawn.r, drawn.g, drawn.b));
            }
        }
        // Besides catching a panel out of view, this keeps the division by free below from meeting
        // zero.
        ASSERT_GT(free, 20000) << "the panel lies off the screen";
        EXPECT_EQ(differing, 0) << differing << " of " << free << " pixels inside the panel's rim are not its "
                                << hex(own) << ": " << firstDiffering;

        // Contrast is measured against the mean of the drawn pixels rather than the picture's own
        // colour.
        const Color3B asDrawn(uint8_t(std::lround(r / free)), uint8_t(std::lround(g / free)),
                              uint8_t(std::lround(b / free)));
        for (vesu::Label* text : texts)
            EXPECT_GE(contrast(text->getColor(), asDrawn), 7.0)
                << text->getName() << " " << hex(text->getColor()) << " on " << hex(asDrawn);
        EXPECT_GE(contrast(ReadAlong::kHighlight, asDrawn), 4.5)
            << "the lit word " << hex(ReadAlong::kHighlight) << " on " << hex(asDrawn);
    });
}

INSTANTIATE_TEST_SUITE_P(BuiltPages, StoryTextPanel, ::testing::ValuesIn(builtStoryPages()),
                         [](const ::testing::TestParamInfo<SceneList>& info) {
                             // The scene's name becomes part of the test's name, so it must be
                             // unique and made of letters, digits or underscores.
                             return std::string(SceneTable::nameOf(info.param));
                         });
