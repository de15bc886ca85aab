/*
 * Runs a game in which stones are dragged and thrown off four blocked waters. A touch picks a
 * stone, moves carry it and the release throws it; once all stones of a group have been thrown,
 * that group's water appears. The fourth water triggers cure, which starts the second narration,
 * the burst and the completion of the page. The arrays stoneThrown and waterShown hold the
 * progress, and both the touch code and the timed hint read them.
 */
#include "Classes/Page10.h"

#include <algorithm>

#include "Classes/ElasticThrow.h"
#include "Classes/SoundManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/TimelinePlayer.h"

using vesu::MemberKind;
using vesu::Point;

namespace {
// Indexed like the stone names in sceneClass, so both lists must keep the same order: stones 0 and
// 1 belong to water 0, 2 to 4 to water 1, 5 to 7 to water 2, 8 and 9 to water 3.
constexpr int kGroupOfStone[Page10::kStones] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3};
}  // namespace

const vesu::SceneClass<Page10>& Page10::sceneClass() {
    static const auto table = [] {
        auto t = commonMembers<Page10>(kScene);
        static const char* const stones[kStones] = {"stoneDL01", "stoneDL02", "stoneUL01", "stoneUL02",
                                                    "stoneUL03", "stoneUR01", "stoneUR02", "stoneUR03",
                                                    "stoneDR01", "stoneDR02"};
        static const char* const waters[kGroups] = {"water01", "water02", "water03", "water04"};
        static const char* const streams[kGroups] = {"stream01", "stream02", "stream03", "stream04"};
        static const char* const effects[kGroups] = {"effect01", "effect02", "effect03", "effect04"};
        static const char* const splashes[kGroups] = {"splash01", "splash02", "splash03", "splash04"};
        for (int i = 0; i < kStones; ++i) t.member(stones[i], &Page10::stone, i);
        for (int g = 0; g < kGroups; ++g) {
            t.member(waters[g], &Page10::water, g);
            t.member(streams[g], &Page10::stream, g);
            t.member(effects[g], &Page10::effect, g);
            t.member(splashes[g], &Page10::splash, g);
        }
        t.member("hand", &Page10::hand)
            .member("storyTextI02", &Page10::storyTextI02)
            .member("storyTextE02", &Page10::storyTextE02)
            .member("spot", &Page10::spot)
            .member("cured", &Page10::cured)
            .member("tarvok", &Page10::tarvok, MemberKind::SubFile)
            .timeline("Story02");
        return t;
    }();
    return table;
}

// An index out of range gives -1, which must not be used as an array index; callers here pass 0 to
// kStones - 1.
int Page10::groupOf(int index) {
    return index >= 0 && index < kStones ? kGroupOfStone[index] : -1;
}

void Page10::prepare() {
    for (int g = 0; g < kGroups; ++g) showGroup(g, false);
}

void Page10::showGroup(int group, bool shown) {
    // The cast gives the braced list a single element type, which the loop needs.
    for (vesu::Node* node :
         {static_cast<vesu::Node*>(water[group]), stream[group], effect[group], splash[group]})
        if (node) node->setVisible(shown);
}

// ---- touches ----

void Page10::touchBegan(const Point& local) {
    if (!isIntroDone) return;
    // There is no break, so where stones overlap the one with the highest index is taken. A thrown
    // stone can be picked up again until its water shows.
    for (int i = 0; i < kStones; ++i)
        if (!waterShown[groupOf(i)] && contains(stone[i], local)) selectedStone = stone[i];
}

void Page10::touchMoved(const Point& local, const Point& previousLocal, bool) {
    if (!isIntroDone || !selectedStone) return;
    // Moving by the difference keeps the finger where it gripped the stone: from (300, 200) to
    // (310, 205) shifts it by (10, 5).
    selectedStone->setPosition(selectedStone->getPosition() + (local - previousLocal));
}

void Page10::touchEnded(const Point&, int) {
    if (isIntroDone && selectedStone) throwStone(endingTouchDelta());
}

// ---- the game ----

void Page10::throwStone(const Point& delta) {
    // The stone's place in the array is its index; a pointer that is not found gives kStones.
    const int index = int(std::find(stone, stone + kStones, selectedStone) - stone);
    if (index >= kStones) return;
    ElasticThrow::launch(selectedStone, delta, kThrowSeconds);
    stoneThrown[index] = true;
    // Throwing stone 0 alone changes nothing here; once stone 1 has gone too, water 0 appears.
    // Groups already open are simply shown again.
    for (int g = 0; g < kGroups; ++g) {
        bool allThrown = true;
        for (int i = 0; i < kStones; ++i)
            if (groupOf(i) == g && !stoneThrown[i]) allThrown = false;
        if (!allThrown) continue;
        waterShown[g] = true;
        showGroup(g, true);
    }
    SoundManager::getInstance()->playSFX(sfx_water, false);
    selectedStone = nullptr;
    // Reached once: with all waters shown, touchBegan selects no stone and no further throw can
    // follow.
    if (std::all_of(waterShown, waterShown + kGroups, [](bool shown) { return shown; })) cure();
}

// All four waters: the spots go, the hero shines, the second narration, the burst.
void Page10::cure() {
    // Ends the hints in frameWork.
    allWaterShown = true;
    SoundManager::getInstance()->playSFX(sfx_hore, false);
    nextStory();
    if (spot) spot->runAction(vesu::FadeOut::create(0.5f));
    if (cured) cured->runAction(vesu::FadeIn::create(0.5f));
    runUnlessRunning(tarvok, "Action");
    // The short delay moves the burst out of this call and into a later step of the actions.
    if (nodeRoot)
        nodeRoot->runAction(vesu::Sequence::create(
            {vesu::DelayTime::create(0.01f), vesu::CallFunc::create([this] { burstAtCorner(0); })}));
    completePageAfter(1.0f);
    setTouchEnabled(false);
}

void Page10::nextStory() {
    // The step guards the second narration against being started twice.
    if (storyStep != 1) return;
    storyStep = 2;
    if (animationManager) animationManager->runTimeline("Story02");
    showTextAndNarrate(storyTextI02, storyTextE02, kSecondVoiceIndonesian, kSecondVoiceEnglish);
}

// ---- per frame ----

void Page10::frameWork(float dt) {
    if (!isIntroDone) return;
    hintTimer += dt;
    // The timer starts counting after the intro and is not reset by touches, so hints also come
    // while the child is playing.
    if (hintTimer >= kHintSeconds && !allWaterShown) {
        randomTutorial();
        hintTimer = 0;
    }
}

void Page10::randomTutorial() {
    // Without this test the loop below would never end, since it draws until it meets a stone that
    // has not been thrown.
    if (std::all_of(stoneThrown, stoneThrown + kStones, [](bool thrown) { return thrown; })) {
        vesu::Log::error("Page10: every stone is thrown; no hint");
        return;
    }
    long value = draw.seedAndDraw();
    while (stoneThrown[value % kStones]) value = ClockSeededDraw::draw();
    // A draw of 27 gives 27 % 10 = 7, which is stoneUR03.
    hintStone = stone[value % kStones];
    if (!hand || !hintStone) return;
    hand->setPosition(hintStone->getPosition());
    // The hand appears on the stone and shows the drag: from (300, 400) it glides to (500, 600)
    // and fades.
    hand->runAction(
        vesu::Sequence::create({vesu::FadeIn::create(0.5f), vesu::MoveBy::create(1.0f, Point(200, 200)),
                                vesu::FadeOut::create(0.5f)}));
}
