/*
 * Counts strokes of the finger into the current food and goes on to the next after the fifth.
 * cutStage is the index into both uncut and cut. touchMoved counts the strokes, cutThrough swaps
 * the pictures and ends the game after the last food, and touchEnded closes an open stroke.
 */
#include "Classes/Page13b.h"

#include "Classes/SoundManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/TimelinePlayer.h"

const vesu::SceneClass<Page13b>& Page13b::sceneClass() {
    static const auto table = commonMembers<Page13b>(kScene)
                                  .member("carrotUncut", &Page13b::uncut, 0)
                                  .member("carrotCut", &Page13b::cut, 0)
                                  .member("meatUncut", &Page13b::uncut, 1)
                                  .member("meatCut", &Page13b::cut, 1)
                                  .member("oniUncut", &Page13b::uncut, 2)
                                  .member("oniCut", &Page13b::cut, 2)
                                  .timeline("Meat")
                                  .timeline("Onion");
    return table;
}

void Page13b::runMeatAnimation() {
    if (animationManager) animationManager->runTimeline("Meat");
}

void Page13b::runOnionAnimation() {
    if (animationManager) animationManager->runTimeline("Onion");
}

// One cut each time the finger enters the food; a finger resting on it cuts once.
void Page13b::touchMoved(const vesu::Point& local, const vesu::Point&, bool) {
    if (!isIntroDone || isChoosingPage || cutStage >= kFoods) return;
    if (!strokeActive && contains(uncut[cutStage], local)) {
        ++cutCount;
        SoundManager::getInstance()->playSFX(sfx_knife, false);
        strokeActive = true;
        if (cutCount >= kCutsPerFood) cutThrough();
    }
    // cutThrough may have raised cutStage just above, so the bound is tested again: after the
    // onion it is 3, past the end of uncut. After an earlier food the test is already against the
    // next one.
    if (strokeActive && cutStage < kFoods && !contains(uncut[cutStage], local)) strokeActive = false;
}

void Page13b::cutThrough() {
    cutCount = 0;
    const int food = cutStage;
    if (uncut[food]) uncut[food]->runAction(vesu::FadeOut::create(kFadeSeconds));
    vesu::FiniteTimeAction* fadeIn = vesu::FadeIn::create(kFadeSeconds);
    // The timeline is chained behind the fade, so the next food comes in only after the cut
    // picture has faded in: food 0 brings the meat, food 1 the onion, food 2 nothing.
    if (food == 0)
        fadeIn = vesu::Sequence::create({fadeIn, vesu::CallFunc::create([this] { runMeatAnimation(); })});
    if (food == 1)
        fadeIn = vesu::Sequence::create({fadeIn, vesu::CallFunc::create([this] { runOnionAnimation(); })});
    if (cut[food]) cut[food]->runAction(fadeIn);
    cutStage = food + 1;
    if (food < kFoods - 1 || cuttingDone) return;
    cuttingDone = true;
    SoundManager::getInstance()->playSFX(sfx_hore, false);
    burstAtCorner(0);
    completePageAfter(1.0f);
}

// Lifting the finger ends the stroke, so a new touch moving inside the same food counts as another
// cut.
void Page13b::touchEnded(const vesu::Point&, int) {
    if (isIntroDone && !isChoosingPage) strokeActive = false;
}
