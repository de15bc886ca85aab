// Every built story page, in both languages, on its real scene file and its
// real narration: the page completes by its story rule when its narration
// ends (or its game is played), and once its timelines are done, closing the
// page browser brings its corner back. Page13 never completes: its way on is
// the cutting board.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/PageProfile.h"
#include "Classes/SceneTable.h"
#include "Classes/SoundManager.h"
#include "engine/render/Grid3D.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/PageDriver.h"
#include "tests/book/PagePlays.h"
#include "tests/content/Mp3Frames.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;
using book::testkit::PageDriver;
using book::testkit::PagePlays;

namespace {

// How a child completes a page whose game, not its narration, decides.
using Play = std::function<void(BookHarness&, PageDriver&)>;

void placeTheCrown(BookHarness&, PageDriver& pages) {
    pages.drag(PageDriver::screenPointOf(PageDriver::member("crown")),
               PageDriver::screenPointOf(PageDriver::member("crownPos")));
}

// Page16: the hero's touch transforms the page and starts its second narration.
void touchTheHero(BookHarness&, PageDriver& pages) { pages.tap(PageDriver::member("tarvok")); }

struct PageCase {
    SceneList scene;
    Play play;  // empty: the narration's end completes the page
    bool completes = true;
    // The narration that ends last when the game starts another (-1: the row's).
    int endingIndonesian = -1;
    int endingEnglish = -1;
};

const PageCase kPages[] = {
    {SceneList::Page1, {}},
    {SceneList::Page2, placeTheCrown},
    {SceneList::Page3, {}},
    {SceneList::Page4, {}},
    {SceneList::Page5, {}},
    {SceneList::Page6, {}},
    {SceneList::Page7, {}},
    {SceneList::Page8, [](BookHarness& book, PageDriver&) { PagePlays::placeAllBoards(book); }},
    {SceneList::Page9, {}},
    {SceneList::Page9b, [](BookHarness& book, PageDriver& pages) { PagePlays::findAllFruits(book, pages); }},
    {SceneList::Page10, [](BookHarness& book, PageDriver& pages) { PagePlays::throwAllStones(book, pages); }},
    {SceneList::Page11, [](BookHarness& book, PageDriver&) { PagePlays::pullAllWeeds(book); }},
    {SceneList::Page12, {}},
    {SceneList::Page13, {}, false},
    {SceneList::Page13b, [](BookHarness& book, PageDriver&) { PagePlays::cutAllFoods(book); }},
    {SceneList::Page14, {}},
    {SceneList::Page15, {}},
    {SceneList::Page16, touchTheHero, true, 70, 91},
    {SceneList::Page17, {}},
};

double narrationSeconds(int voice) {
    return vesu::testkit::readMp3Frames(std::string(VESU_ASSETS_DIR) + "/" + SoundManager::getFilePath(voice)).seconds;
}

}  // namespace

class StoryPageCompletion : public ::testing::TestWithParam<PageCase> {};

TEST_P(StoryPageCompletion, ThePageCompletesByItsRuleInBothLanguagesAndItsCornerComesBack) {
    {
        const PageCase& c = GetParam();
        const PageProfile& row = PageProfile::of(c.scene);
        for (applicationLanguage language : {English, Indonesian}) {
            SCOPED_TRACE(std::string(row.className) + (language == English ? " in English" : " in Indonesian"));
            int voice = language == English ? row.voiceEnglish : row.voiceIndonesian;
            int ending = language == English ? c.endingEnglish : c.endingIndonesian;
            if (ending >= 0) voice = ending;
            double spoken = voice >= 0 ? narrationSeconds(voice) : 0.0;
            if (voice >= 0) {
                ASSERT_GT(spoken, 1.0);
            }
            DataFolder data;
            inFreshProcess([&] {
                BookHarness book(data.path());
                PageDriver pages(book);
                StoryPage* page = pages.open(c.scene, language);
                ASSERT_NE(page, nullptr);
                pages.finishIntro();
                if (c.play) c.play(book, pages);
                book.advance(float(spoken));
                PageDriver::endNarration();
                book.advance(1.2f);
                EXPECT_EQ(page->isPageComplete(), c.completes)
                    << "narration of " << spoken << " s, last timeline \"" << PageDriver::lastCompletedTimeline()
                    << "\"";

                // The browser opened and closed at once, and again once the page's timelines are done.
                for (bool idle : {false, true}) {
                    if (idle) pages.advanceUntilIdle();
                    page->setOnChoosePage(true);
                    page->blurDone();
                    vesu::Grid3D* grid = PageDriver::member("nodeRoot")->getGrid();
                    ASSERT_NE(grid, nullptr);
                    EXPECT_EQ(grid->isActive(), c.completes)
                        << "the corner comes back " << (idle ? "once idle" : "at once") << "; last timeline \""
                        << PageDriver::lastCompletedTimeline() << "\"";
                }
            });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, StoryPageCompletion, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             return std::string(SceneTable::nameOf(info.param.scene));
                         });
