/*
 * Laughs once in prepare, then lets touchEnded test the four figures one by one, so overlapping
 * figures all answer. The hero and the squirrel each run an "Action" timeline of their own.
 */
#include "Classes/Page9.h"

#include "Classes/SoundManager.h"

using vesu::MemberKind;

const vesu::SceneClass<Page9>& Page9::sceneClass() {
    static const auto table = commonMembers<Page9>(kScene)
                                  .member("tarvok", &Page9::tarvok, MemberKind::SubFile)
                                  .member("tupai", &Page9::tupai, MemberKind::SubFile)
                                  .member("ombrasi", &Page9::ombrasi)
                                  .member("bird", &Page9::bird);
    return table;
}

void Page9::prepare() {
    SoundManager::getInstance()->playSFX(sfx_ombrasi_tawa, false);
}

void Page9::touchEnded(const vesu::Point& local, int) {
    SoundManager* sound = SoundManager::getInstance();
    // The sound hangs on runUnlessRunning, so a touch during the animation stays silent as well.
    if (contains(tarvok, local) && runUnlessRunning(tarvok, "Action")) sound->playSFX(sfx_tarvok, false);
    if (contains(tupai, local) && runUnlessRunning(tupai, "Action")) sound->playSFX(squirrel, false);
    if (contains(ombrasi, local)) sound->playSFX(sfx_ombrasi_hai, false);
    if (contains(bird, local)) sound->playSFX(sfx_bird, false);
}
