/*
 * Answers a finished touch with the sound of the figure under it; the two tests are independent,
 * so where both overlap both sounds play.
 */
#include "Classes/Page7.h"

#include "Classes/SoundManager.h"

const vesu::SceneClass<Page7>& Page7::sceneClass() {
    static const auto table =
        commonMembers<Page7>(kScene).member("king", &Page7::king).member("ombrakan", &Page7::ombrakan);
    return table;
}

void Page7::touchEnded(const vesu::Point& local, int) {
    SoundManager* sound = SoundManager::getInstance();
    if (contains(king, local)) sound->playSFX(sfx_prabu_sedih, false);
    if (contains(ombrakan, local)) sound->playSFX(sfx_ombrakan_tawa, false);
}
