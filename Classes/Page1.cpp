/*
 * Answers touch ends on a story page by starting timelines and sounds on the parts that were hit.
 * Nothing reacts before the intro is done or while a page is being chosen. The parts are tested
 * one after another, so one touch can set off several where they overlap.
 */
#include "Classes/Page1.h"

#include "Classes/SoundManager.h"

using vesu::MemberKind;

const vesu::SceneClass<Page1>& Page1::sceneClass() {
    static const auto table = commonMembers<Page1>(kScene)
                                  .member("leaf", &Page1::leaf, MemberKind::SubFile)
                                  .member("gabus", &Page1::gabus, MemberKind::SubFile)
                                  .member("bush", &Page1::bush, MemberKind::SubFile)
                                  .member("bird01", &Page1::bird01, MemberKind::SubFile)
                                  .member("bird02", &Page1::bird02, MemberKind::SubFile)
                                  .member("branch", &Page1::branch, MemberKind::SubFile)
                                  .member("pond01", &Page1::pond01, MemberKind::SubFile)
                                  .member("pond02", &Page1::pond02, MemberKind::SubFile);
    return table;
}

// Shared by the first touch on the leaf and later ones on the pond. The sound plays even if both
// timelines are still running.
void Page1::spurtLeaf() {
    runUnlessRunning(gabus, "Action");
    runUnlessRunning(leaf, "Move");
    SoundManager::getInstance()->playSFX(sfx_sembur, false);
}

void Page1::touchEnded(const vesu::Point& local, int) {
    if (!isIntroDone || isChoosingPage) return;
    SoundManager* sound = SoundManager::getInstance();
    if (!leafMoved && contains(leaf, local)) {
        spurtLeaf();
        leafMoved = true;
    }
    // The pond stays silent until the leaf has been touched once.
    if (leafMoved && (contains(pond01, local) || contains(pond02, local))) spurtLeaf();
    if (contains(bush, local)) runUnlessRunning(bush, "Move");
    if (contains(branch, local)) {
        sound->playSFX(sfx_daun, false);
        runUnlessRunning(branch, "Move");
    }
    if (contains(bird01, local)) sound->playSFX(sfx_bird, false);
    // Unlike the first bird, this one sounds only when its flap really starts.
    if (contains(bird02, local) && runUnlessRunning(bird02, "Flap")) sound->playSFX(sfx_bird, false);
}
