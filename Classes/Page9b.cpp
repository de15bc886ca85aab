/*
 * Counts found fruits: touchEnded picks a fruit, foundFood sends it to its place and raises
 * foundCount, which decides both the finish here and isStoryComplete.
 */
#include "Classes/Page9b.h"

#include "Classes/SoundManager.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kFlySeconds = 1.0f;
constexpr float kFlyRate = 3.0f;
}  // namespace

const vesu::SceneClass<Page9b>& Page9b::sceneClass() {
    static const auto table = [] {
        auto t = commonMembers<Page9b>(kScene);
        static const char* const fruits[kFruits] = {"duren", "banana", "salak", "strawberry"};
        static const char* const places[kFruits] = {"durenPos", "bananaPos", "salakPos", "strawberryPos"};
        // A fruit and its place share index i, so the two name lists must keep the same order.
        for (int i = 0; i < kFruits; ++i) {
            t.member(fruits[i], &Page9b::fruit, i);
            t.member(places[i], &Page9b::fruitPos, i);
        }
        return t;
    }();
    return table;
}

void Page9b::introDone() {
    SoundManager::getInstance()->playSFX(sfx_tarvok, false);
    StoryPage::introDone();
}

void Page9b::touchEnded(const vesu::Point& local, int) {
    if (!isIntroDone || isChoosingPage) return;
    for (int i = 0; i < kFruits; ++i) {
        // A fruit already found is skipped; otherwise four touches on one fruit would bring
        // foundCount to 4.
        if (foodFound[i] || !contains(fruit[i], local) || !fruitPos[i]) continue;
        foundFood(fruit[i], fruitPos[i]);
        foodFound[i] = true;
        // One touch finds at most one fruit, the lowest index where they overlap.
        return;
    }
}

void Page9b::foundFood(vesu::Sprite* found, vesu::Sprite* target) {
    // The burst marks the spot where the fruit was hidden, so the position is read before the
    // flight starts.
    burstAt(found->getPosition(), 0);
    found->setZOrder(2);
    found->runAction(vesu::Spawn::create(
        {vesu::EaseInOut::create(vesu::MoveTo::create(kFlySeconds, target->getPosition()), kFlyRate),
         vesu::EaseInOut::create(vesu::ScaleTo::create(kFlySeconds, target->getScaleX(), target->getScaleY()),
                                 kFlyRate)}));
    ++foundCount;
    SoundManager* sound = SoundManager::getInstance();
    sound->playSFX(sfx_cring, false);
    if (foundCount < kFruits) return;
    sound->playSFX(sfx_hore, false);
    burstAtCorner(0);
    // This delay equals kFlySeconds, the time the last fruit needs to reach its place.
    completePageAfter(1.0f);
}
