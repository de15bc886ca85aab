/*
 * Plays a line for each sister touched, in Indonesian or English. Each sister has her own lock, so
 * both can speak at once, and frameWork passes the frame time to the two locks. touchEnded tests
 * neither the intro nor the page browser.
 */
#include "Classes/Page3.h"

#include "Classes/SoundManager.h"
#include "engine/scene/Sprite.h"

const vesu::SceneClass<Page3>& Page3::sceneClass() {
    static const auto table = commonMembers<Page3>(kScene)
                                  .member("ombrakan", &Page3::ombrakan)
                                  .member("ombrasi", &Page3::ombrasi)
                                  .member("bg_next", &Page3::bg_next);
    return table;
}

void Page3::touchEnded(const vesu::Point& local, int) {
    SoundManager* sound = SoundManager::getInstance();
    if (contains(ombrakan, local) && ombrakanSound.tryLock())
        sound->playSFX(isIndonesian() ? sfx_tak_adil : sfx_unfair, false);
    if (contains(ombrasi, local) && ombrasiSound.tryLock())
        sound->playSFX(isIndonesian() ? sfx_kak_tunggu : sfx_sis_wait, false);
}

void Page3::frameWork(float dt) {
    ombrakanSound.update(dt);
    ombrasiSound.update(dt);
}
