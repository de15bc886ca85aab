/*
 * Plays the same cry from prepare and from touchEnded, where no lock holds it back, so quick
 * touches each ask for it again.
 */
#include "Classes/Page5.h"

#include "Classes/SoundManager.h"

const vesu::SceneClass<Page5>& Page5::sceneClass() {
    static const auto table = commonMembers<Page5>(kScene).member("ombrasi", &Page5::ombrasi);
    return table;
}

void Page5::prepare() { SoundManager::getInstance()->playSFX(sfx_ombrasi_teriak, false); }

void Page5::touchEnded(const vesu::Point& local, int) {
    if (contains(ombrasi, local)) SoundManager::getInstance()->playSFX(sfx_ombrasi_teriak, false);
}
