#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/SceneManager.h"
#include "Classes/StoryPage.h"
#include "ZvNative/ZvAnalytic.h"
#include "engine/base/Point.h"
#include "tests/book/BookHarness.h"

namespace vesu {
class Node;
class TimelinePlayer;
}  // namespace vesu

namespace book::testkit {

// Drives one page of the book booted by a BookHarness: opens it through the
// scene manager (as a turn with no transition does), plays its intro, ends
// its narration as the host would, and touches its members where they are
// on screen. The story-page helpers work on StoryPage; running<Page>() gives
// any other scene class (Page0, MainMenuScene ...).
class PageDriver {
public:
    explicit PageDriver(BookHarness& book) : book_(book) {}

    // Launches the book, leaves the splash for `scene` and returns the page
    // (null when it did not open). Language and turning mode are set first.
    StoryPage* open(SceneList scene, applicationLanguage language = English, bool manualFlip = true);
    // The running story page, or null (also during a transition).
    [[nodiscard]] static StoryPage* runningPage();
    // The running scene's page as any scene class (Page0, MainMenuScene ...), or null.
    template <typename Page>
    [[nodiscard]] static Page* running() {
        return dynamic_cast<Page*>(runningLayer());
    }
    // The running scene's first child (the scene class's layer), or null (also during a transition).
    [[nodiscard]] static vesu::Node* runningLayer();
    // Steps until the page's start timeline has ended.
    void finishIntro();
    // The host reports the end of the narration that plays.
    static void endNarration();
    // The node's bounding-box centre on screen, in surface pixels.
    [[nodiscard]] static vesu::Point screenPointOf(vesu::Node* node);
    // The point (x, y) of the design screen in surface pixels.
    [[nodiscard]] static vesu::Point pixelsOf(vesu::Point design);
    void tap(vesu::Node* node);
    void tapAt(vesu::Point pixels);
    // Drags a finger from one surface point to another in `steps` moves.
    void drag(vesu::Point from, vesu::Point to, int steps = 12);
    // Drags the page's corner to the left edge and lets go, then steps until the turn is done.
    void curlForward();
    // Drags the left edge strip to the right (the previous page rolls back) and lets go, then steps until the turn is done.
    void curlBack();
    // Holds the running page's corner curled to `held` (design points), as a
    // finger held still would, the page made complete first so that the curl
    // shows. Call it before every frame that must show the curl (the page's
    // own corner hint may let it go). False when the page does not curl.
    static bool holdCurl(vesu::Point held);
    // The running page's member `name` as its table bound it, or null.
    [[nodiscard]] static vesu::Node* member(const std::string& name);
    [[nodiscard]] static vesu::TimelinePlayer* playerOf(vesu::Node* node);
    [[nodiscard]] static std::string lastCompletedTimeline();
    // Lets time pass until the page's story timelines have all completed
    // (bounded by `limit` seconds).
    void advanceUntilIdle(float limit = 60.0f);

private:
    BookHarness& book_;
};

// True when the host was asked a call holding `part` ("openURL https://...").
bool hostWasAsked(const std::string& part);
// Exactly this call ("openApp com.example.book1"), where a part would match others too.
bool hostWasAskedExactly(const std::string& call);

// The running scene's first child, or null.
vesu::Node* runningLayer();
// Launches the book, leaves the splash for `scene` as a switch with no
// transition does and returns the running scene's first layer as a T (null
// when it is none).
template <typename T>
T* openScene(BookHarness& book, SceneList scene, applicationLanguage language = English) {
    book.launch();
    book.step();
    SceneManager::getInstance()->setApplicationLanguage(language);
    SceneManager::getInstance()->switchPage(scene, TransitionList::None, false);
    book.step(2);
    return dynamic_cast<T*>(runningLayer());
}
// The links are opened by the desktop's opener; while it lives a program that does nothing is started instead.
struct QuietLinks {
    QuietLinks();
    ~QuietLinks();
};
// The particle bursts among `parent`'s children whose texture's path holds `texture`.
int burstsWith(vesu::Node* parent, const std::string& texture);

// The usage events sent while it lives.
struct AnalyticsLog {
    std::vector<std::string> events;
    AnalyticsLog() {
        ZvAnalytic::setObserver([this](const std::string& call, const std::string& name) {
            events.push_back(call + " " + name);
        });
    }
    ~AnalyticsLog() { ZvAnalytic::setObserver(nullptr); }
    [[nodiscard]] size_t count(const std::string& entry) const {
        return static_cast<size_t>(std::count(events.begin(), events.end(), entry));
    }
};

// The effects the sound manager starts while it lives, by id, and the
// scenes that were current at each stopAllSFX.
struct EffectLog {
    std::vector<int> ids;
    std::vector<SceneList> stoppedAllOn;
    EffectLog();
    ~EffectLog();
    [[nodiscard]] size_t count(int id) const { return static_cast<size_t>(std::count(ids.begin(), ids.end(), id)); }
};

}  // namespace book::testkit
