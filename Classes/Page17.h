#pragma once

#include "Classes/SoundLock.h"
#include "Classes/StoryPageOf.h"

// The happy ending before the palace: three flowers that bloom once each
// when touched, two birds, a cheering crowd whose applause waits 2.05 s
// before it can start again. The first touch, or the end of the narration,
// completes the page, which leads on to the moral.
class Page17 : public StoryPageOf<Page17> {
public:
    static constexpr SceneList kScene = SceneList::Page17;
    static constexpr float kApplauseLockSeconds = 2.05f;
    static constexpr int kFlowers = 3;
    static const vesu::SceneClass<Page17>& sceneClass();
    Page17() = default;

    [[nodiscard]] bool isFlowerBloomed(int index) const {
        return index >= 0 && index < kFlowers && flowerBloomed[index];
    }
    [[nodiscard]] const SoundLock& getPeopleLock() const { return peopleSound; }

protected:
    void touchEnded(const vesu::Point& local, int turn) override;
    void frameWork(float dt) override;
    [[nodiscard]] float frameWorkRest() const override { return peopleSound.rest(); }

private:
    vesu::Node* flower[kFlowers] = {};
    vesu::Node* bird = nullptr;
    vesu::Node* bird2 = nullptr;
    vesu::Node* people = nullptr;
    bool flowerBloomed[kFlowers] = {};
    SoundLock peopleSound{kApplauseLockSeconds};
};
