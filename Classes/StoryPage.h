#pragma once

#include <string>

#include "Classes/PageProfile.h"
#include "Classes/ReadAlong.h"
#include "Classes/misc/CornerHint.h"
#include "Classes/misc/TurnablePage.h"
#include "engine/base/Point.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scenefile/SceneClass.h"
#include "engine/scenefile/SceneOwner.h"

namespace vesu {
class TimelinePlayer;
}  // namespace vesu

// What every story page of the book shares: the intro that ends in
// introDone (text shown, narration started), the story rule of nextStory,
// the completion burst and the page becoming turnable, turning by the corner
// curl or by the next and previous buttons, the corner hint of a complete
// page, the page browser, the touch sparkle and the play-time event. A page
// is its row of the page table (PageProfile) plus the code of its own game,
// given through the hooks below. Pages are made by StoryPageOf<Page>.
// Engine thread only.
class StoryPage : public vesu::Layer, public vesu::SceneOwner, public TurnablePage {
public:
    ~StoryPage() override;
    bool init() override;

    virtual vesu::TimelinePlayer* getAnimationManager() const { return animationManager; }
    virtual void setAnimationManager(vesu::TimelinePlayer* player) { animationManager = player; }
    // One frame of a released curl: the turn finishes by itself, then the page switches.
    virtual void updateTouchSimulation(float dt);
    // The corner hint of a complete page.
    virtual void updateTurnablePage(float dt);

    void update(float dt) override;
    [[nodiscard]] float getUpdateRest() const override;
    void onTouchesBegan(const vesu::TouchSet& touches) override;
    void onTouchesMoved(const vesu::TouchSet& touches) override;
    void onTouchesEnded(const vesu::TouchSet& touches) override;

    // Timeline callback "introDone" (pages that add to it call this first or
    // last) and the menu selectors of every page.
    virtual void introDone();
    void pageSelection();
    void pressedNext();
    void pressedBack();

    // The story rule of the page's row; pages whose game decides override it.
    virtual void nextStory();
    // The burst of stars at the corner, then pageComplete 1 s later.
    void callParticle();
    void pageComplete();
    void closePageSelection();
    void blurDone();

    [[nodiscard]] const PageProfile& getProfile() const { return profile; }
    [[nodiscard]] bool getIsIntroDone() const { return isIntroDone; }
    [[nodiscard]] bool getIsChoosingPage() const { return isChoosingPage; }
    [[nodiscard]] int getStoryStep() const { return storyStep; }
    [[nodiscard]] const CornerHint& getHint() const { return hint; }
    [[nodiscard]] const ReadAlong& getReadAlong() const { return readAlong; }

    // The table entries every story page has, for the page's own table
    // (SceneClass<Page>) to add its members to.
    template <typename Owner>
    static vesu::SceneClass<Owner> commonMembers(SceneList scene);

protected:
    explicit StoryPage(SceneList scene);

    // Hooks of the page's own game, each run after the template's steps.
    // Touch points are given in nodeRoot's space (and on screen for the curl).
    virtual void prepare() {}
    virtual void touchBegan(const vesu::Point& local) { (void)local; }
    virtual void touchMoved(const vesu::Point& local, const vesu::Point& previousLocal, bool curled) {
        (void)local, (void)previousLocal, (void)curled;
    }
    virtual void touchEnded(const vesu::Point& local, int turn) { (void)local, (void)turn; }
    // Timers and other per-frame work of the page, before the browser check.
    virtual void frameWork(float dt) { (void)dt; }
    // How long frameWork can go without a frame (vesu::Scheduler::Rest); a
    // page that gives frameWork work gives this its rest.
    [[nodiscard]] virtual float frameWorkRest() const { return vesu::Scheduler::kUntilInput; }
    // Whether the curl follows a moving finger in manual mode; pages whose
    // finger drags something else say no while it does.
    [[nodiscard]] virtual bool curlFollowsFinger() const { return true; }
    // blurDone's test: by default, the page has completed (pageComplete has
    // run) or the restore test of its row holds.
    [[nodiscard]] virtual bool isStoryComplete() const;

    // The standard completion: the chime, then (0.01 s later) the burst, touch off.
    void completeStory();
    // True when the page is neither complete nor showing nextButton.
    [[nodiscard]] bool isOpenForCompletion() const;
    // Whether the template itself (at a touch end or the narration's end) may
    // call nextStory now: the row allows that call and, where the row waits
    // for a timeline, that timeline has completed last.
    [[nodiscard]] bool templateMayCallStory(bool rowAllows) const;
    [[nodiscard]] std::string lastCompletedTimeline() const;
    // Shows the text label of the chosen language and starts its narration,
    // its words lit on that label as they are spoken (read-along).
    void showTextAndNarrate(vesu::Label* indonesian, vesu::Label* english, int voiceIndonesian, int voiceEnglish);
    [[nodiscard]] static bool isIndonesian();
    [[nodiscard]] static bool isManualFlip();
    void setButtonsEnabled(bool enabled);
    // An ExplosionEffect in nodeRoot at `local`, its emitter at z-order `z`.
    void burstAt(const vesu::Point& local, int z, const char* texture = nullptr);
    // The same at the screen point (W - 114, 85), where the completion burst goes.
    void burstAtCorner(int z);
    // pageComplete after `seconds`, run on nodeRoot.
    void completePageAfter(float seconds);
    // Runs `timeline` on the player the scene file attached to `node`, unless that player runs it already.
    static bool runUnlessRunning(vesu::Node* node, const char* timeline);
    static bool isRunning(vesu::Node* node, const char* timeline);
    static bool contains(vesu::Node* node, const vesu::Point& local);
    // The last step of the touch that is ending, in nodeRoot's space (valid in touchEnded).
    [[nodiscard]] vesu::Point endingTouchDelta() const { return endingDelta; }

    const PageProfile& profile;
    vesu::TimelinePlayer* animationManager = nullptr;  // NOTE: not owned; the scene file's root keeps it
    bool isChoosingPage = false;
    bool isIntroDone = false;
    int storyStep = 1;
    bool storyCompleted = false;  // pageComplete has run: the page's timelines may still play for many seconds
    CornerHint hint;

    vesu::MenuItemImage* pageSelectionButton = nullptr;
    vesu::MenuItemImage* nextButton = nullptr;
    vesu::MenuItemImage* prevButton = nullptr;
    vesu::Node* bg_prev = nullptr;
    vesu::Node* nodeRoot = nullptr;
    vesu::Label* storyTextI01 = nullptr;  // the labels the row names (storyTextI on some pages)
    vesu::Label* storyTextE01 = nullptr;

private:
    void onLoaded(vesu::Node* root) final;
    // Switches to `scene` unless it is not built yet (then the page stays as it was: false).
    bool turnTo(SceneList scene, int transition, bool backwards);
    void endPlayTime();
    [[nodiscard]] std::string playTimeEvent() const;
    bool playTimeEnded = false;
    vesu::Point endingDelta;
    ReadAlong readAlong;
};

template <typename Owner>
vesu::SceneClass<Owner> StoryPage::commonMembers(SceneList scene) {
    const PageProfile& row = PageProfile::of(scene);
    vesu::SceneClass<Owner> table(row.className);
    table.member("pageSelectionButton", &StoryPage::pageSelectionButton)
        .member("nextButton", &StoryPage::nextButton)
        .member("prevButton", &StoryPage::prevButton)
        .member("bg_prev", &StoryPage::bg_prev, row.backNodeKind)
        .member("nodeRoot", &StoryPage::nodeRoot)
        .menu("pageSelection", &StoryPage::pageSelection)
        .menu("pressedNext", &StoryPage::pressedNext)
        .menu("pressedBack", &StoryPage::pressedBack)
        .callback("introDone", &StoryPage::introDone)
        .timeline("Intro");
    if (row.labelIndonesian) table.member(row.labelIndonesian, &StoryPage::storyTextI01);
    if (row.labelEnglish) table.member(row.labelEnglish, &StoryPage::storyTextE01);
    for (const char* named : {row.rule.lastCompleted, row.restore.lastCompleted})
        if (named && std::string(named) != "Intro" && table.timelines().back() != named) table.timeline(named);
    return table;
}
