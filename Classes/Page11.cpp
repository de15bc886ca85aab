/*
 * Pulls weeds through three touch handlers that share selectedWeed and weedHeld. A touch picks a
 * weed and marks it held, a far enough move frees it, and the touch end throws a freed weed and
 * counts it. If the touch ends while the weed is still held, it stays selected.
 */
#include "Classes/Page11.h"

#include <algorithm>

#include "Classes/ElasticThrow.h"
#include "Classes/SoundManager.h"
#include "engine/scene/Sprite.h"

using vesu::Point;

const vesu::SceneClass<Page11>& Page11::sceneClass() {
    static const auto table = [] {
        auto t = commonMembers<Page11>(kScene);
        static const char* const weeds[kWeeds] = {"weed01", "weed02", "weed03", "weed04", "weed05"};
        for (int i = 0; i < kWeeds; ++i) t.member(weeds[i], &Page11::weed, i);
        return t;
    }();
    return table;
}

// A weed still held from an earlier touch stays selected unless this touch
// lands on another one.
void Page11::touchBegan(const Point& local) {
    if (!isIntroDone || isChoosingPage) return;
    // The loop does not stop at a hit, so of overlapping weeds the last in the array is taken.
    for (int i = 0; i < kWeeds; ++i)
        if (!weedPulled[i] && contains(weed[i], local)) selectedWeed = weed[i];
    if (!selectedWeed) return;
    weedHeld = true;
    SoundManager::getInstance()->playSFX(sfx_daun, false);
}

void Page11::touchMoved(const Point& local, const Point& previousLocal, bool) {
    if (!isPlaying()) return;
    // At exactly 100 points the weed stays held; at 101 it comes free, and the same move already
    // shifts it.
    if (weedHeld && selectedWeed->getPosition().distance(local) > kHoldDistance) {
        ElasticThrow::springTo(selectedWeed, local, kSpringSeconds);
        weedHeld = false;
    }
    if (!weedHeld) selectedWeed->setPosition(selectedWeed->getPosition() + (local - previousLocal));
}

void Page11::touchEnded(const Point&, int) {
    if (!isPlaying() || weedHeld) return;
    ElasticThrow::launch(selectedWeed, endingTouchDelta(), kThrowSeconds);
    // The index is taken before selectedWeed is cleared; the flag keeps touchBegan from choosing a
    // thrown weed again.
    weedPulled[std::find(weed, weed + kWeeds, selectedWeed) - weed] = true;
    selectedWeed = nullptr;
    ++pulledCount;
    SoundManager* sound = SoundManager::getInstance();
    sound->playSFX(sfx_daun, false);
    if (pulledCount < kWeeds) return;
    sound->playSFX(sfx_hore, false);
    burstAtCorner(0);
    completePageAfter(1.0f);
}
