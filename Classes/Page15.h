#pragma once

#include <algorithm>

#include "Classes/SoundLock.h"
#include "Classes/StoryPageOf.h"

namespace vesu {
class Label;
}

// The husbands-to-be: the elder sister laughs at the monkey and her prince
// boasts, each line waiting 1.48 s before it can start again. The Indonesian
// text is three labels, the English one.
class Page15 : public StoryPageOf<Page15> {
public:
    static constexpr SceneList kScene = SceneList::Page15;
    static constexpr float kLineLockSeconds = 1.48f;
    static const vesu::SceneClass<Page15>& sceneClass();
    Page15() = default;

    void introDone() override;

    [[nodiscard]] const SoundLock& getSisterLock() const { return sisterSound; }
    [[nodiscard]] const SoundLock& getFianceeLock() const { return fianceeSound; }

protected:
    void touchEnded(const vesu::Point& local, int turn) override;
    void frameWork(float dt) override;
    [[nodiscard]] float frameWorkRest() const override {
        return std::min(sisterSound.rest(), fianceeSound.rest());
    }

private:
    vesu::Node* ombrakan = nullptr;
    vesu::Node* fiancee = nullptr;
    vesu::Label* storyTextI02 = nullptr;
    vesu::Label* storyTextI03 = nullptr;
    SoundLock sisterSound{kLineLockSeconds};
    SoundLock fianceeSound{kLineLockSeconds};
};
