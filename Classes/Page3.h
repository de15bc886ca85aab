#pragma once

#include <algorithm>

#include "Classes/SoundLock.h"
#include "Classes/StoryPageOf.h"

namespace vesu {
class Sprite;
}

// The sisters quarrel over the crown: each says her line when touched, in
// the chosen language, and not again until 2.05 s after it started.
class Page3 : public StoryPageOf<Page3> {
public:
    static constexpr SceneList kScene = SceneList::Page3;
    static constexpr float kLineLockSeconds = 2.05f;
    static const vesu::SceneClass<Page3>& sceneClass();
    Page3() = default;

    [[nodiscard]] const SoundLock& getOmbrakanLock() const { return ombrakanSound; }
    [[nodiscard]] const SoundLock& getOmbrasiLock() const { return ombrasiSound; }

protected:
    void touchEnded(const vesu::Point& local, int turn) override;
    void frameWork(float dt) override;
    [[nodiscard]] float frameWorkRest() const override {
        return std::min(ombrakanSound.rest(), ombrasiSound.rest());
    }

private:
    vesu::Sprite* ombrakan = nullptr;
    vesu::Node* ombrasi = nullptr;
    vesu::Node* bg_next = nullptr;
    SoundLock ombrakanSound{kLineLockSeconds};
    SoundLock ombrasiSound{kLineLockSeconds};
};
