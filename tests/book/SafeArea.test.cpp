// Every scene on every screen shape a child holds, from 4:3 to 21:9: each
// text and each control lies whole inside the visible rectangle (the
// parents' page in both languages and both turning modes), and no page
// button lies over a game's piece or target at rest after the intro.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/PageSelection.h"
#include "Classes/SafeArea.h"
#include "Classes/SceneTable.h"
#include "Classes/VisibleRect.h"
#include "Classes/misc/TurnablePage.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/PageDriver.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;
using book::testkit::PageDriver;
using vesu::Node;
using vesu::Point;
using vesu::Rect;

namespace {

struct Shape {
    int width, height;
};

std::string nameOf(const Shape& shape) { return std::to_string(shape.width) + "x" + std::to_string(shape.height); }

Rect boxOnScreen(const Node* node) {
    const Rect box = node->getBoundingBox();
    const Node* parent = node->getParent();
    if (!parent) return box;
    const Point a = parent->convertToWorldSpace(box.origin);
    const Point b = parent->convertToWorldSpace(Point(box.getMaxX(), box.getMaxY()));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool inside(const Rect& box, const Rect& screen) {
    const float slack = 0.5f;
    return box.getMinX() >= screen.getMinX() - slack && box.getMaxX() <= screen.getMaxX() + slack &&
           box.getMinY() >= screen.getMinY() - slack && box.getMaxY() <= screen.getMaxY() + slack;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(int(r.getMinX())) + ", " + std::to_string(int(r.getMinY())) + ") - (" +
           std::to_string(int(r.getMaxX())) + ", " + std::to_string(int(r.getMaxY())) + ")";
}

// Every node under `root`, depth first.
void collect(Node* root, std::vector<Node*>& out) {
    out.push_back(root);
    for (Node* child : root->getChildren()) collect(child, out);
}

// What a child reads or presses: every label and button of the scene, the
// nodes the safe area's table names (text panels, the cover's title, the
// credits' links) and the dedication page's record button.
bool mustBeWhole(Node* node, const std::string& scene) {
    return dynamic_cast<vesu::Label*>(node) || dynamic_cast<vesu::MenuItem*>(node) ||
           SafeArea::ruleFor(scene, node->getName()) || node->getName() == "recordButton";
}

bool isPageButton(const std::string& name) {
    return name == "pageSelectionButton" || name == "prevButton" || name == "nextButton";
}

// The pieces a child drags in the games and the places they go to, by scene
// (a trailing '*' matches names that begin so).
const std::vector<std::pair<std::string, std::vector<const char*>>>& gamePieces() {
    static const std::vector<std::pair<std::string, std::vector<const char*>>> table = {
        {"Page2", {"crown", "crownPos"}},
        {"Page8", {"board*"}},
        {"Page9b", {"duren*", "banana*", "salak*", "strawberry*"}},
        {"Page10", {"stone*"}},
        {"Page11", {"weed*"}},
        {"Page13b", {"carrot*", "meat*", "oni*"}},
        {"PageMoral", {"banana", "tarvokMouth"}},
    };
    return table;
}

bool isPiece(const std::string& scene, const std::string& name) {
    for (const auto& [page, patterns] : gamePieces()) {
        if (page != scene) continue;
        for (const char* pattern : patterns) {
            const std::string p = pattern;
            if (p.back() == '*' ? name.rfind(p.substr(0, p.size() - 1), 0) == 0 : name == p) return true;
        }
    }
    return false;
}

void checkScene(SceneList scene, const Rect& screen) {
    const std::string name = SceneTable::nameOf(scene);
    Node* layer = PageDriver::runningLayer();
    ASSERT_NE(layer, nullptr) << name;
    std::vector<Node*> nodes;
    collect(layer, nodes);
    for (Node* node : nodes) {
        if (!mustBeWhole(node, name)) continue;
        const Rect box = boxOnScreen(node);
        EXPECT_TRUE(inside(box, screen)) << name << ": " << node->getName() << " at " << describe(box)
                                         << " is not whole inside " << describe(screen);
    }
    if (auto* page = dynamic_cast<TurnablePage*>(layer)) {
        const Point rest = TurnablePage::restingPoint();
        EXPECT_TRUE(screen.containsPoint(rest)) << name << ": the corner rests outside the screen";
        const Rect corner = page->getTouchArea(4);
        EXPECT_TRUE(inside(corner, screen)) << name << ": the corner's touch area " << describe(corner);
        EXPECT_EQ(corner.getMaxX(), screen.getMaxX()) << name;
        EXPECT_EQ(corner.getMinY(), screen.getMinY()) << name;
    }
    for (Node* piece : nodes) {
        if (!isPiece(name, piece->getName())) continue;
        for (Node* node : nodes) {
            if (!isPageButton(node->getName())) continue;
            EXPECT_FALSE(overlap(boxOnScreen(node), boxOnScreen(piece)))
                << name << ": " << node->getName() << " " << describe(boxOnScreen(node)) << " lies over "
                << piece->getName() << " " << describe(boxOnScreen(piece));
        }
    }
}

}  // namespace

class SafeAreaOnScreen : public ::testing::TestWithParam<Shape> {};

TEST_P(SafeAreaOnScreen, EveryTextAndControlOfEverySceneIsWholeOnScreen) {
    const Shape shape = GetParam();
    DataFolder data;
    EXPECT_TRUE(inFreshProcess([&] {
        BookHarness book(data.path(), shape.width, shape.height);
        PageDriver pages(book);
        // The buttons shown: turning by button.
        pages.open(SceneList::MainMenu, English, /*manualFlip=*/false);
        const Rect screen = VisibleRect::getVisibleRect();
        for (const SceneEntry& entry : SceneTable::entries()) {
            if (entry.scene == SceneList::SplashScreen) continue;
            SceneManager::getInstance()->switchPage(entry.scene, TransitionList::None, false);
            book.step(2);
            pages.finishIntro();
            book.advance(4.0f);  // the intros of the scenes that are not story pages, the pieces at rest
            checkScene(entry.scene, screen);
        }
        // The page browser over a story page, once it has slid in.
        SceneManager::getInstance()->switchPage(SceneList::Page2, TransitionList::None, false);
        book.step(2);
        pages.finishIntro();
        ASSERT_NE(PageDriver::runningPage(), nullptr);
        PageDriver::runningPage()->pageSelection();
        book.advance(1.5f);
        std::vector<Node*> browser;
        collect(SceneManager::getInstance()->getPageSelectionLayer(), browser);
        int buttons = 0;
        for (Node* node : browser) {
            if (!dynamic_cast<vesu::MenuItem*>(node)) continue;
            ++buttons;
            EXPECT_TRUE(inside(boxOnScreen(node), screen)) << "the browser's " << node->getName() << " at "
                                                            << describe(boxOnScreen(node));
        }
        EXPECT_GT(buttons, 0);
        // The parents' page's words differ by language and by the way pages turn.
        for (applicationLanguage language : {English, Indonesian}) {
            for (bool dragging : {false, true}) {
                SCOPED_TRACE(std::string(language == English ? "English" : "Indonesian") +
                             (dragging ? ", dragging" : ", buttons"));
                SceneManager::getInstance()->setApplicationLanguage(language);
                SceneManager::getInstance()->setManualFlipPage(dragging);
                SceneManager::getInstance()->switchPage(SceneList::PageParent, TransitionList::None, false);
                book.step(2);
                checkScene(SceneList::PageParent, screen);
            }
        }
    }));
}

INSTANTIATE_TEST_SUITE_P(Shapes, SafeAreaOnScreen,
                         ::testing::Values(Shape{1024, 768}, Shape{1280, 800}, Shape{1366, 768}, Shape{1920, 1080},
                                           Shape{2048, 1536}, Shape{2340, 1080}, Shape{2960, 1440},
                                           Shape{2560, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return nameOf(info.param); });

// The table's holds on a 1366 x 576 window of the design area (a 21:9 screen).
TEST(SafeArea, EachHoldBringsItsNodeInsideTheVisibleRectangle) {
    const vesu::Size design(1366, 768);
    const Rect visible(0, 96, 1366, 576);
    Node* root = Node::create();
    root->setContentSize(design);
    auto add = [&](const char* name, Point at) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(vesu::Size(100, 100));
        node->setAnchorPoint(Point(0.5f, 0.5f));
        node->setPosition(at);
        root->addChild(node);
        return node;
    };
    Node* prev = add("prevButton", Point(72, 72));           // Edges: the crop upwards
    Node* pages = add("pageSelectionButton", Point(72, 696));  // Edges: the crop downwards
    Node* rate = add("rateButton", Point(683, 60));          // Inside on the parents' page
    Node* title = add("title", Point(683, 620));             // the credits' column
    Node* art = add("tree", Point(683, 60));                 // not in the table
    Node* menu = add("homeMenu", Point(683, 384));           // Top, on the browser only
    SafeArea::place(root, "Page1", Rect(Point(), design), design);  // nothing cropped: nothing moves
    EXPECT_EQ(prev->getPosition(), Point(72, 72));
    SafeArea::place(root, "PageParent", visible, design);
    EXPECT_EQ(prev->getPosition(), Point(72, 72 + 96));
    EXPECT_EQ(pages->getPosition(), Point(72, 696 - 96));
    EXPECT_EQ(rate->getPosition(), Point(683, 96 + SafeArea::kMargin + 50));
    EXPECT_EQ(art->getPosition(), Point(683, 60));
    EXPECT_EQ(menu->getPosition(), Point(683, 384)) << "the browser's own";
    SafeArea::place(menu, "PageSelection", visible, design);
    EXPECT_EQ(menu->getPosition(), Point(683, 384 - 96));
    EXPECT_EQ(title->getPosition(), Point(683, 620)) << "the column is the credits' own";

    Node* credits = Node::create();
    credits->setContentSize(design);
    title->retain();
    root->removeChild(title, false);
    credits->addChild(title);
    title->release();
    SafeArea::place(credits, "Credit", visible, design);
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.75f);
    EXPECT_FLOAT_EQ(title->getPositionY(), 384 + (620 - 384) * 0.75f);
    vesu::AutoreleasePool::current().drain();
}
