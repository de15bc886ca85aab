#pragma once

#include "Classes/StoryPageOf.h"

namespace vesu {
class Sprite;
}

// The weeds: the ground holds a touched weed until the finger is more than
// 100 points away; then it springs to the finger, follows it, and flies off
// when the finger lets go. The fifth weed thrown away completes the page.
class Page11 : public StoryPageOf<Page11> {
public:
    static constexpr SceneList kScene = SceneList::Page11;
    static constexpr int kWeeds = 5;
    static constexpr float kHoldDistance = 100.0f;
    static constexpr float kSpringSeconds = 1.0f;
    static constexpr float kThrowSeconds = 20.0f;
    static const vesu::SceneClass<Page11>& sceneClass();
    Page11() = default;

    [[nodiscard]] vesu::Sprite* getSelectedWeed() const { return selectedWeed; }
    [[nodiscard]] bool isWeedHeld() const { return weedHeld; }
    [[nodiscard]] int getPulledCount() const { return pulledCount; }

protected:
    void touchBegan(const vesu::Point& local) override;
    void touchMoved(const vesu::Point& local, const vesu::Point& previousLocal, bool curled) override;
    void touchEnded(const vesu::Point& local, int turn) override;
    [[nodiscard]] bool isStoryComplete() const override { return pulledCount >= kWeeds; }

private:
    [[nodiscard]] bool isPlaying() const { return isIntroDone && !isChoosingPage && selectedWeed; }

    vesu::Sprite* weed[kWeeds] = {};
    vesu::Sprite* selectedWeed = nullptr;  // NOTE: not owned; one of `weed` while held or dragged
    bool weedHeld = false;
    bool weedPulled[kWeeds] = {};
    int pulledCount = 0;
};
