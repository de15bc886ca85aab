#pragma once

#include "Classes/StoryPageOf.h"

// A page of text and picture only: the end of its narration, or a touch,
// completes it.
class Page12 : public StoryPageOf<Page12> {
public:
    static constexpr SceneList kScene = SceneList::Page12;
    static const vesu::SceneClass<Page12>& sceneClass();
    Page12() = default;
};
