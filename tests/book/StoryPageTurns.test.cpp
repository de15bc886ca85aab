// Every row of the page table, turned the four ways a child turns a page: the
// next and back buttons (a page-turn transition) and the corner and the left
// edge dragged over (the curl was the animation: no transition). A forward
// turn sets the next page's completion flag first, a backward one none.
#include <gtest/gtest.h>

#include <string>

#include "Classes/SceneManager.h"
#include "Classes/SceneTable.h"
#include "engine/director/Director.h"
#include "engine/render/TransitionPageTurn.h"
#include "tests/book/OnPage.h"

using book::testkit::BookHarness;
using book::testkit::onPage;
using book::testkit::PageDriver;
using book::testkit::PageSetting;

namespace {

// The first and third ways go forward, the second and fourth backward; isForward and isCurl split
// them along the two axes the checks need.
enum class Way { NextButton, BackButton, CornerCurl, EdgeCurl };

struct Row {
    SceneList page;
    SceneList back;
    SceneList next;
    int flag;              // the completion flag a forward turn sets; 0 none
    bool curlsForward = true;  // Page13 never completes: its way on is the cutting board
};

using S = SceneList;
// The flag is mostly the next page's number, but Page9 leads to Page9b and sets 0, while Page13
// and Page13b both set 14. A new page needs its own row here and a change to the back and next
// entries of its neighbours.
const Row kRows[] = {
    {S::Page1, S::Page0, S::Page2, 2},          {S::Page2, S::Page1, S::Page3, 3},
    {S::Page3, S::Page2, S::Page4, 4},          {S::Page4, S::Page3, S::Page5, 5},
    {S::Page5, S::Page4, S::Page6, 6},          {S::Page6, S::Page5, S::Page7, 7},
    {S::Page7, S::Page6, S::Page8, 8},          {S::Page8, S::Page7, S::Page9, 9},
    {S::Page9, S::Page8, S::Page9b, 0},         {S::Page9b, S::Page9, S::Page10, 10},
    {S::Page10, S::Page9b, S::Page11, 11},      {S::Page11, S::Page10, S::Page12, 12},
    {S::Page12, S::Page11, S::Page13, 13},      {S::Page13, S::Page12, S::Page13b, 14, false},
    {S::Page13b, S::Page13, S::Page14, 14},     {S::Page14, S::Page13b, S::Page15, 15},
    {S::Page15, S::Page14, S::Page16, 16},      {S::Page16, S::Page15, S::Page17, 17},
    {S::Page17, S::Page16, S::PageMoral, 0},
};

const char* nameOf(Way way) {
    switch (way) {
        case Way::NextButton: return "next button";
        case Way::BackButton: return "back button";
        case Way::CornerCurl: return "corner curl";
        case Way::EdgeCurl: return "edge curl";
    }
    return "";
}

bool isForward(Way way) { return way == Way::NextButton || way == Way::CornerCurl; }
bool isCurl(Way way) { return way == Way::CornerCurl || way == Way::EdgeCurl; }

}  // namespace

TEST(StoryPageTurns, EveryRowTurnsToItsScenesByButtonAndByCurl) {
    for (const Row& row : kRows) {
        for (Way way : {Way::NextButton, Way::BackButton, Way::CornerCurl, Way::EdgeCurl}) {
            // Skipped for Page13, so 19 rows give 75 turns rather than 76.
            if (way == Way::CornerCurl && !row.curlsForward) continue;
            PageSetting setting;
            // The curls run with manual flipping on and the buttons with it off, so the page is
            // opened afresh for each way.
            setting.manualFlip = isCurl(way);
            onPage(
                row.page,
                [&](BookHarness& book, PageDriver& pages, StoryPage* page) {
                    SCOPED_TRACE(std::string(SceneTable::nameOf(row.page)) + " by the " + nameOf(way));
                    SceneManager* manager = SceneManager::getInstance();
                    // The flags live in the shared manager, so all 17 are cleared before the turn;
                    // one already set would spoil the check at the end.
                    for (int n = 1; n <= 17; ++n) manager->setPageComplete(n, false);
                    bool transition = false;
                    switch (way) {
                        case Way::NextButton: page->pressedNext(); break;
                        case Way::BackButton: page->pressedBack(); break;
                        case Way::CornerCurl:
                            // The page is marked complete before the drag, since an incomplete
                            // page does not turn from its corner.
                            page->setPageComplete(true);
                            pages.curlForward();
                            break;
                        case Way::EdgeCurl: pages.curlBack(); break;
                    }
                    book.step();
                    // Looked up after one step, while a transition would still be running; the
                    // cast gives null, so false, for an ordinary scene. The 1.5 seconds that
                    // follow let the turn finish before the scene is read.
                    transition =
                        dynamic_cast<vesu::TransitionPageTurn*>(vesu::Director::getInstance()->getRunningScene());
                    EXPECT_EQ(transition, !isCurl(way)) << "a button turns with a page-turn transition";
                    book.advance(1.5f);
                    EXPECT_STREQ(SceneTable::nameOf(manager->getCurrentScene()),
                                 SceneTable::nameOf(isForward(way) ? row.next : row.back));
                    // A flag of 0 equals no n, because n starts at 1, so Page9 forward must leave
                    // all 17 clear. Page1 forward must set 2 and nothing else.
                    for (int n = 1; n <= 17; ++n)
                        EXPECT_EQ(manager->isPageComplete(n), isForward(way) && n == row.flag) << "page " << n;
                },
                setting);
        }
    }
}
