#pragma once

#include "Classes/StoryPageOf.h"

// The throne room: the sad king sighs and the elder sister laughs at every
// touch on them.
class Page7 : public StoryPageOf<Page7> {
public:
    static constexpr SceneList kScene = SceneList::Page7;
    static const vesu::SceneClass<Page7>& sceneClass();
    Page7() = default;

protected:
    void touchEnded(const vesu::Point& local, int turn) override;

private:
    vesu::Node* king = nullptr;
    vesu::Node* ombrakan = nullptr;
};
