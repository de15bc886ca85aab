// Read-along on story pages driven headless: the word the narration speaks is
// lit on the label that shows it, by the narration's own timings file, in both
// languages; it follows pause and resume, and no light is left when the
// narration ends or is stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/BookApplication.h"
#include "Classes/NarrationTimings.h"
#include "Classes/ReadAlong.h"
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "engine/director/Application.h"
#include "engine/scene/Label.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/PageDriver.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;
using book::testkit::PageDriver;

namespace {

// Null when the named node is not a label.
vesu::Label* label(const char* name) { return dynamic_cast<vesu::Label*>(PageDriver::member(name)); }

// The text a label draws in the highlight colour, or "" when none.
std::string litText(vesu::Label* shown) {
    // A span runs from begin up to but not including end, as offsets into the label's string: 4 to
    // 7 in "One day" gives "day". Several spans are joined without a space, so two lit words would
    // not match a single expected one. Only the red part of the colour is compared.
    std::string lit;
    for (const vesu::ColorSpan& span : shown->getColorSpans()) {
        EXPECT_EQ(span.color.r, ReadAlong::kHighlight.r);
        lit += shown->getString().substr(span.begin, span.end - span.begin);
    }
    return lit;
}

// Lets engine time pass until the narration clock reads `seconds`.
void advanceNarrationTo(BookHarness& book, double seconds) {
    // The clock reads below zero when no narration plays. The target may not lie behind the clock,
    // since stepping can only move forward. A failed assertion leaves this function, but the
    // caller goes on to its own checks.
    const double now = SoundManager::getInstance()->getVoiceSeconds();
    ASSERT_GE(now, 0.0) << "no narration plays";
    ASSERT_LE(now, seconds);
    // Whole frames are taken while they fit, then one shorter step covers the rest. From 0 to 1.01
    // s that is about sixty frames and a last step of some 0.01 s, so the clock lands on the
    // target and doesn't overshoot into the next word.
    const float dt = 1.0f / 60.0f;
    while (SoundManager::getInstance()->getVoiceSeconds() + dt <= seconds) book.step(1, dt);
    book.step(1, float(seconds - SoundManager::getInstance()->getVoiceSeconds()));
    book.step(1, 0.0f);  // the page's frame reads the clock
}

// The middle keeps away from both ends, where a neighbouring word could be lit instead: a word
// from 1.2 to 1.6 s is looked at at 1.4 s.
double middleOf(const NarrationTimings::Word& word) { return (word.start + word.end) / 2; }

// The narration may be null when the caller finds the path by a voice number instead, as the
// Page16 test does.
struct Narrated {
    applicationLanguage language;
    const char* label;
    const char* narration;
};
const Narrated kPage1[] = {{English, "storyTextE01", "sounds/voice/english/pg_01.mp3"},
                           {Indonesian, "storyTextI01", "sounds/voice/bahasa/pg_01.mp3"}};

// Page1 opened in `c`'s language with its intro played: the label showing the
// text and the words of its narration's timings.
struct Reading {
    // Stays null, with no words, when the page can't be opened, so callers assert on it before
    // they touch the words.
    vesu::Label* shown = nullptr;
    std::vector<NarrationTimings::Word> words;
};
Reading readPage1(PageDriver& pages, const Narrated& c) {
    Reading reading;
    if (!pages.open(SceneList::Page1, c.language)) return reading;
    pages.finishIntro();
    reading.shown = label(c.label);
    // The words are copied because the timings object is a temporary that is gone after this
    // statement.
    reading.words = NarrationTimings::forNarration(c.narration).words();
    return reading;
}

}  // namespace

TEST(ReadAlong, LightsEachWordWhileItIsSpokenInBothLanguages) {
    for (const Narrated& c : kPage1) {
        SCOPED_TRACE(c.narration);
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            PageDriver pages(book);
            const Reading reading = readPage1(pages, c);
            vesu::Label* shown = reading.shown;
            const auto& words = reading.words;
            ASSERT_NE(shown, nullptr);
            // More than 10 words keep the four samples below distinct and rising: with 11 words
            // they are 0, 1, 5 and 10. Rising order matters because the clock can't be moved back.
            ASSERT_GT(words.size(), 10u);

            for (std::size_t k : {std::size_t(0), std::size_t(1), words.size() / 2, words.size() - 1}) {
                advanceNarrationTo(book, middleOf(words[k]));
                EXPECT_EQ(litText(shown), words[k].text) << "word " << k << " at " << middleOf(words[k]) << " s";
                // Exactly one span, so the light of the word before has gone.
                EXPECT_EQ(shown->getColorSpans().size(), 1u);
            }
            // Just past the last word the narration still plays, so the light must go by the
            // timings and not merely because the sound ended.
            advanceNarrationTo(book, words.back().end + 0.05);
            EXPECT_EQ(litText(shown), "") << "after the last word";
            PageDriver::endNarration();
            book.step();
            EXPECT_EQ(litText(shown), "");
        });
    }
}

TEST(ReadAlong, FollowsPauseAndResume) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        const Reading reading = readPage1(pages, kPage1[0]);
        vesu::Label* shown = reading.shown;
        const auto& words = reading.words;
        ASSERT_NE(shown, nullptr);
        // Word 5 is the highest index used below, hence more than 5 words.
        ASSERT_GT(words.size(), 5u);
        advanceNarrationTo(book, middleOf(words[3]));
        ASSERT_EQ(litText(shown), words[3].text);

        auto* application = static_cast<BookApplication*>(vesu::Application::getInstance());
        ASSERT_NE(application, nullptr);
        const double pausedAt = SoundManager::getInstance()->getVoiceSeconds();
        application->applicationDidEnterBackground();
        // Frames go on for 3 s of engine time while the voice is paused; the light must follow the
        // voice's clock and not the frames.
        book.advance(3.0f);
        EXPECT_DOUBLE_EQ(SoundManager::getInstance()->getVoiceSeconds(), pausedAt) << "the clock stands still";
        EXPECT_EQ(litText(shown), words[3].text);
        application->applicationWillEnterForeground();
        // If the clock had run on during the pause and passed this word, the helper's check that
        // the target is not behind would fail.
        advanceNarrationTo(book, middleOf(words[5]));
        EXPECT_EQ(litText(shown), words[5].text) << "resumed where it stood";
    });
}

TEST(ReadAlong, ANarrationStoppedByAPageSwitchLeavesNoLight) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        const Reading reading = readPage1(pages, kPage1[0]);
        vesu::Label* shown = reading.shown;
        const auto& words = reading.words;
        ASSERT_NE(shown, nullptr);
        ASSERT_GT(words.size(), 3u);
        shown->retain();  // kept past the page for the look after the switch
        advanceNarrationTo(book, middleOf(words[2]));
        ASSERT_EQ(litText(shown), words[2].text);

        SceneManager::getInstance()->switchPage(SceneList::Page2, TransitionList::PageTurn, false);
        // One frame is enough: the light must go with the switch, not when the turn is over.
        book.step();
        EXPECT_EQ(litText(shown), "") << "the old page, still drawn by the turn, has no light";
        book.advance(0.5f);
        EXPECT_EQ(litText(shown), "");
        shown->release();
    });
}

TEST(ReadAlong, TheSettingOffLightsNothing) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        // Set before the page opens, so the page starts with read-along off.
        SceneManager::getInstance()->setReadAlong(false);
        StoryPage* page = pages.open(SceneList::Page1, English);
        ASSERT_NE(page, nullptr);
        pages.finishIntro();
        // Kept in a named variable because the words are used by reference below and must not
        // outlive their timings.
        const NarrationTimings timings = NarrationTimings::forNarration(kPage1[0].narration);
        const auto& words = timings.words();
        // The helper asserts that a narration plays, so the missing light is due to the setting
        // and not to silence.
        advanceNarrationTo(book, middleOf(words[1]));
        EXPECT_FALSE(page->getReadAlong().isFollowing());
        EXPECT_EQ(litText(label("storyTextE01")), "");
    });
}

// Page16's second narration (after the hero's transformation) is read along on the first label, in both languages.
TEST(ReadAlong, Page16sSecondNarrationIsReadAlong) {
    const Narrated cases[] = {{English, "storyTextE01", nullptr}, {Indonesian, "storyTextI01", nullptr}};
    for (const Narrated& c : cases) {
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            PageDriver pages(book);
            ASSERT_NE(pages.open(SceneList::Page16, c.language), nullptr);
            pages.finishIntro();
            // This tap starts the second narration, whose path is asserted next.
            pages.tap(PageDriver::member("tarvok"));
            // The voice number depends on the language. The same path serves for the check of the
            // playing voice and for loading the timings, so the words belong to what is heard.
            const int voice = c.language == English ? 91 : 70;
            ASSERT_EQ(SoundManager::getInstance()->getCurrentVoicePath(), SoundManager::getFilePath(voice));
            const auto words = NarrationTimings::forNarration(SoundManager::getFilePath(voice)).words();
            ASSERT_GT(words.size(), 3u);
            advanceNarrationTo(book, middleOf(words[2]));
            EXPECT_EQ(litText(label(c.label)), words[2].text) << c.label;
        });
    }
}
