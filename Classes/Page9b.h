#pragma once

#include "Classes/StoryPageOf.h"

namespace vesu {
class Sprite;
}

// The fruit search: four fruits hide in the picture; each one found flies
// to its place in the basket with a burst, and the fourth completes the
// page. The page narrates without waiting for the narration's end.
class Page9b : public StoryPageOf<Page9b, StoryPage> {
public:
    static constexpr SceneList kScene = SceneList::Page9b;
    static constexpr int kFruits = 4;
    static const vesu::SceneClass<Page9b>& sceneClass();
    Page9b() = default;

    void introDone() override;
    // The fruit flies to its place and grows or shrinks to its size there.
    void foundFood(vesu::Sprite* fruit, vesu::Sprite* target);

    [[nodiscard]] int getFoundCount() const { return foundCount; }

protected:
    void touchEnded(const vesu::Point& local, int turn) override;
    [[nodiscard]] bool isStoryComplete() const override { return foundCount >= kFruits; }

private:
    // In the order duren, banana, salak, strawberry.
    vesu::Sprite* fruit[kFruits] = {};
    vesu::Sprite* fruitPos[kFruits] = {};
    bool foodFound[kFruits] = {};
    int foundCount = 0;
};
