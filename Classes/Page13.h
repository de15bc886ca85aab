#pragma once

#include "Classes/StoryPageOf.h"

namespace vesu {
class Sprite;
}

// The kitchen before the contest: the page never completes by itself; a
// touch on the cutting board opens the cutting game.
class Page13 : public StoryPageOf<Page13> {
public:
    static constexpr SceneList kScene = SceneList::Page13;
    static const vesu::SceneClass<Page13>& sceneClass();
    Page13() = default;

protected:
    void touchEnded(const vesu::Point& local, int turn) override;

private:
    vesu::Sprite* talenan = nullptr;
};
