/*
 * Plays one sob from two places, of which just the touch goes through the touchSound lock.
 */
#include "Classes/Page6.h"

#include "Classes/SoundManager.h"

const vesu::SceneClass<Page6>& Page6::sceneClass() {
    static const auto table = commonMembers<Page6>(kScene).member("ombrasi", &Page6::ombrasi);
    return table;
}

// The sob that ends the intro is not locked.
void Page6::introDone() {
    SoundManager::getInstance()->playSFX(sfx_ombrasi_tangis, false);
    StoryPage::introDone();
}

void Page6::touchEnded(const vesu::Point& local, int) {
    // The hit test comes first, so a touch that misses her does not take the lock.
    if (contains(ombrasi, local) && touchSound.tryLock())
        SoundManager::getInstance()->playSFX(sfx_ombrasi_tangis, false);
}
