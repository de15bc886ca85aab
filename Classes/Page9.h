#pragma once

#include "Classes/StoryPageOf.h"

// In the forest: the heroine laughs as the page opens; the hero and the
// squirrel play their own little animation when touched (not again while it
// runs), the heroine waves and the bird sings.
class Page9 : public StoryPageOf<Page9> {
public:
    static constexpr SceneList kScene = SceneList::Page9;
    static const vesu::SceneClass<Page9>& sceneClass();
    Page9() = default;

protected:
    void prepare() override;
    void touchEnded(const vesu::Point& local, int turn) override;

private:
    vesu::Node* tarvok = nullptr;
    vesu::Node* tupai = nullptr;
    vesu::Node* ombrasi = nullptr;
    vesu::Node* bird = nullptr;
};
