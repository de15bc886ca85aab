/*
 * Answers touches on three figures with sounds or an animation. touchEnded tests each figure on
 * its own, so one touch where figures overlap can set off several. The two spoken lines have
 * separate locks, which frameWork feeds with the frame time.
 */
#include "Classes/Page14.h"

#include "Classes/SoundManager.h"

const vesu::SceneClass<Page14>& Page14::sceneClass() {
    static const auto table = commonMembers<Page14>(kScene)
                                  .member("ombrasi", &Page14::ombrasi)
                                  .member("ombrakan", &Page14::ombrakan)
                                  .member("hot", &Page14::hot, vesu::MemberKind::SubFile)
                                  .member("people", &Page14::people);
    return table;
}

// Every touch end, also during the intro and while the browser is open.
void Page14::touchEnded(const vesu::Point& local, int) {
    SoundManager* sound = SoundManager::getInstance();
    // The hit is tested first, so a touch elsewhere never tries the lock.
    if (contains(ombrasi, local) && heroineSound.tryLock()) sound->playSFX(sfx_ombrasi_tawa, false);
    if (contains(ombrakan, local)) runUnlessRunning(hot, "Action");
    if (contains(people, local) && peopleSound.tryLock())
        sound->playSFX(isIndonesian() ? sfx_hmm_lezat : sfx_hmm_yummy, false);
}

void Page14::frameWork(float dt) {
    heroineSound.update(dt);
    peopleSound.update(dt);
}
