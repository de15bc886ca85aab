/*
 * Turns touches on flowers, birds and crowd into animations and sounds once the intro is done and
 * no page is being chosen. The figures are tested independently, so one touch can reach several.
 * Only the crowd uses a timed lock, which frameWork updates.
 */
#include "Classes/Page17.h"

#include "Classes/SoundManager.h"

using vesu::MemberKind;

const vesu::SceneClass<Page17>& Page17::sceneClass() {
    static const auto table = [] {
        auto t = commonMembers<Page17>(kScene);
        static const char* const flowers[kFlowers] = {"flower01", "flower02", "flower03"};
        for (int i = 0; i < kFlowers; ++i) t.member(flowers[i], &Page17::flower, i, MemberKind::SubFile);
        t.member("bird", &Page17::bird)
            .member("bird2", &Page17::bird2, MemberKind::SubFile)
            .member("people", &Page17::people, MemberKind::SubFile);
        return t;
    }();
    return table;
}

void Page17::touchEnded(const vesu::Point& local, int) {
    if (!isIntroDone || isChoosingPage) return;
    SoundManager* sound = SoundManager::getInstance();
    for (int i = 0; i < kFlowers; ++i) {
        // A flower that has bloomed is passed over, and the loop goes on to the others.
        if (flowerBloomed[i] || !contains(flower[i], local)) continue;
        runUnlessRunning(flower[i], "Bloom");
        flowerBloomed[i] = true;
    }
    if (contains(bird, local)) sound->playSFX(sfx_bird, false);
    // This bird is heard only when its flap starts, so touches during a flap are silent; the other
    // bird sounds at each touch.
    if (contains(bird2, local) && runUnlessRunning(bird2, "Flap")) sound->playSFX(sfx_bird, false);
    if (contains(people, local) && peopleSound.tryLock()) sound->playSFX(sfx_applause, false);
}

void Page17::frameWork(float dt) { peopleSound.update(dt); }
