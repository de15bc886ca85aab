/*
 * Shows the extra Indonesian text after the intro and plays a line for each of two touched
 * figures. Each figure has its own lock, so one line does not hold back the other; frameWork
 * passes the frame time to both.
 */
#include "Classes/Page15.h"

#include "Classes/SoundManager.h"
#include "engine/scene/Label.h"

const vesu::SceneClass<Page15>& Page15::sceneClass() {
    static const auto table = commonMembers<Page15>(kScene)
                                  .member("ombrakan", &Page15::ombrakan)
                                  .member("fiancee", &Page15::fiancee)
                                  .member("storyTextI02", &Page15::storyTextI02)
                                  .member("storyTextI03", &Page15::storyTextI03);
    return table;
}

// The base step runs for both languages; English stops there, and the two further labels stay as
// they were.
void Page15::introDone() {
    StoryPage::introDone();
    if (!isIndonesian()) return;
    for (vesu::Label* label : {storyTextI02, storyTextI03})
        if (label) label->setVisible(true);
}

void Page15::touchEnded(const vesu::Point& local, int) {
    SoundManager* sound = SoundManager::getInstance();
    if (contains(ombrakan, local) && sisterSound.tryLock()) sound->playSFX(sfx_ombrakan_tawa, false);
    if (contains(fiancee, local) && fianceeSound.tryLock()) sound->playSFX(sfx_pangeran, false);
}

void Page15::frameWork(float dt) {
    sisterSound.update(dt);
    fianceeSound.update(dt);
}
