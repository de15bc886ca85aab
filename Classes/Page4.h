#pragma once

#include "Classes/StoryPageOf.h"

namespace vesu {
class ParticleSystem;
class Sprite;
}

// The witch's hut at night: the torches are dark until the child lights
// them; a broom sweeps, a crow caws, a cat mews. The page completes once its
// timelines have called "storyDone" and the narration (or a touch) ends.
class Page4 : public StoryPageOf<Page4> {
public:
    static constexpr SceneList kScene = SceneList::Page4;
    static constexpr int kTorches = 4;
    static const vesu::SceneClass<Page4>& sceneClass();
    Page4() = default;

    // Timeline callback "storyDone".
    void storyDone() { storyDoneReached = true; }
    void nextStory() override;

    [[nodiscard]] bool getStoryDoneReached() const { return storyDoneReached; }
    [[nodiscard]] bool getIsCurling() const { return isCurling; }

protected:
    void prepare() override;
    void touchMoved(const vesu::Point& local, const vesu::Point& previousLocal, bool curled) override;
    void touchEnded(const vesu::Point& local, int turn) override;
    void frameWork(float dt) override;
    // The flames follow the curl, which only input or the corner hint moves.
    [[nodiscard]] float frameWorkRest() const override { return vesu::Scheduler::kUntilInput; }

private:
    vesu::Sprite* torch[kTorches] = {};
    vesu::ParticleSystem* fire[kTorches] = {};
    vesu::Node* broom = nullptr;
    vesu::Node* crow = nullptr;
    vesu::Node* cat = nullptr;
    bool storyDoneReached = false;
    bool isCurling = false;
};
