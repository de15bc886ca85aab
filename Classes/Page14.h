#pragma once

#include <algorithm>

#include "Classes/SoundLock.h"
#include "Classes/StoryPageOf.h"

// The cooking contest: the heroine giggles, the elder sister tastes her own
// fiery soup and goes red, the crowd hums over the food in the chosen
// language. Each line waits 2.05 s before it can start again.
class Page14 : public StoryPageOf<Page14> {
public:
    static constexpr SceneList kScene = SceneList::Page14;
    static constexpr float kLineLockSeconds = 2.05f;
    static const vesu::SceneClass<Page14>& sceneClass();
    Page14() = default;

    [[nodiscard]] const SoundLock& getHeroineLock() const { return heroineSound; }
    [[nodiscard]] const SoundLock& getPeopleLock() const { return peopleSound; }

protected:
    void touchEnded(const vesu::Point& local, int turn) override;
    void frameWork(float dt) override;
    [[nodiscard]] float frameWorkRest() const override {
        return std::min(heroineSound.rest(), peopleSound.rest());
    }

private:
    vesu::Node* ombrasi = nullptr;
    vesu::Node* ombrakan = nullptr;
    vesu::Node* hot = nullptr;
    vesu::Node* people = nullptr;
    SoundLock heroineSound{kLineLockSeconds};
    SoundLock peopleSound{kLineLockSeconds};
};
