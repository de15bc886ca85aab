#pragma once

#include "Classes/SoundLock.h"
#include "Classes/StoryPageOf.h"

// The palace hall: the heroine cries when the intro ends and at a touch on
// her, but not again until her 6.08 s sob has run out.
class Page6 : public StoryPageOf<Page6> {
public:
    static constexpr SceneList kScene = SceneList::Page6;
    static constexpr float kCryLockSeconds = 6.08f;
    static const vesu::SceneClass<Page6>& sceneClass();
    Page6() = default;

    void introDone() override;
    [[nodiscard]] const SoundLock& getTouchSoundLock() const { return touchSound; }

protected:
    void touchEnded(const vesu::Point& local, int turn) override;
    void frameWork(float dt) override { touchSound.update(dt); }
    [[nodiscard]] float frameWorkRest() const override { return touchSound.rest(); }

private:
    vesu::Node* ombrasi = nullptr;
    SoundLock touchSound{kCryLockSeconds};
};
