#include "Classes/Page13.h"

#include "engine/scene/Sprite.h"

const vesu::SceneClass<Page13>& Page13::sceneClass() {
    static const auto table = commonMembers<Page13>(kScene).member("talenan", &Page13::talenan);
    return table;
}

// On every touch end, also before the intro has ended and while the browser
// is open. Unlike pressedNext, it marks no page complete.
void Page13::touchEnded(const vesu::Point& local, int) {
    if (contains(talenan, local))
        SceneManager::getInstance()->switchPage(SceneList::Page13b, TransitionList::Fade, false);
}
