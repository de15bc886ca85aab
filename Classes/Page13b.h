#pragma once

#include "Classes/StoryPageOf.h"

namespace vesu {
class Sprite;
}

// The cutting game: carrot, meat and onion, each cut by five swipes of the
// finger into it. A cut-through food fades into its cut picture; the next
// food comes in by the timeline "Meat" or "Onion"; the onion completes the
// page. No text and no narration.
class Page13b : public StoryPageOf<Page13b, StoryPage> {
public:
    static constexpr SceneList kScene = SceneList::Page13b;
    static constexpr int kFoods = 3;
    static constexpr int kCutsPerFood = 5;
    static constexpr float kFadeSeconds = 1.0f;
    static const vesu::SceneClass<Page13b>& sceneClass();
    Page13b() = default;

    // The scene's timelines that bring the meat and then the onion in.
    void runMeatAnimation();
    void runOnionAnimation();

    [[nodiscard]] int getCutStage() const { return cutStage; }
    [[nodiscard]] int getCutCount() const { return cutCount; }
    [[nodiscard]] bool isCuttingDone() const { return cuttingDone; }

protected:
    void prepare() override { cutStage = 0; }
    void touchMoved(const vesu::Point& local, const vesu::Point& previousLocal, bool curled) override;
    void touchEnded(const vesu::Point& local, int turn) override;
    // Once the onion is cut through (not before: the game is the way on).
    [[nodiscard]] bool isStoryComplete() const override { return cuttingDone; }

private:
    void cutThrough();

    // carrot, meat, onion: whole and cut
    vesu::Sprite* uncut[kFoods] = {};
    vesu::Sprite* cut[kFoods] = {};
    int cutStage = 0;
    int cutCount = 0;
    bool strokeActive = false;
    bool cuttingDone = false;
};
