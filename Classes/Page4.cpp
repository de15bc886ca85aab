/*
 * Lights torches, animates or sounds the broom, crow and cat, and hides the flames while the page
 * curls. The touch handlers keep isCurling up to date and frameWork applies it to the flames. The
 * story step and the completion are handled apart from the touches, in nextStory.
 */
#include "Classes/Page4.h"

#include "Classes/SoundManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using vesu::MemberKind;

const vesu::SceneClass<Page4>& Page4::sceneClass() {
    static const auto table = [] {
        auto t = commonMembers<Page4>(kScene);
        static const char* const torches[kTorches] = {"torch01", "torch02", "torch03", "torch04"};
        static const char* const fires[kTorches] = {"fire01", "fire02", "fire03", "fire04"};
        for (int i = 0; i < kTorches; ++i) {
            t.member(torches[i], &Page4::torch, i);
            t.member(fires[i], &Page4::fire, i);
        }
        t.member("broom", &Page4::broom, MemberKind::SubFile)
            .member("crow", &Page4::crow, MemberKind::SubFile)
            .member("cat", &Page4::cat, MemberKind::SubFile)
            .callback("storyDone", &Page4::storyDone);
        return t;
    }();
    return table;
}

// The two tests are independent, so one call can both move the step from 1 to 2 and complete the
// story.
void Page4::nextStory() {
    if (storyStep == 1 && lastCompletedTimeline() == "Story01") storyStep = 2;
    if (storyDoneReached && isOpenForCompletion()) completeStory();
}

// Stops the flames at the start, so that each waits for a touch on its torch.
void Page4::prepare() {
    for (vesu::ParticleSystem* flame : fire)
        if (flame) flame->stopSystem();
}

void Page4::touchMoved(const vesu::Point&, const vesu::Point&, bool curled) {
    if (isManualFlip()) isCurling = curled;
}

void Page4::touchEnded(const vesu::Point& local, int turn) {
    // With any other turn the flag stays as it was, so flames hidden by the curl do not reappear
    // here.
    if (isManualFlip() && turn == 0) isCurling = false;
    SoundManager* sound = SoundManager::getInstance();
    for (int i = 0; i < kTorches; ++i) {
        if (!contains(torch[i], local)) continue;
        if (fire[i]) fire[i]->startSystem();
        sound->playSFX(sfx_fire, false);
    }
    if (contains(broom, local) && runUnlessRunning(broom, "Swing")) sound->playSFX(sfx_sweep, false);
    if (contains(crow, local)) sound->playSFX(sfx_crow, false);
    if (contains(cat, local) && runUnlessRunning(cat, "Miaw")) sound->playSFX(sfx_cat, false);
}

// Visibility is set apart from starting and stopping, so a lit flame is still lit when the curl
// ends.
void Page4::frameWork(float) {
    for (vesu::ParticleSystem* flame : fire)
        if (flame) flame->setVisible(!isCurling);
}
