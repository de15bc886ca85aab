#pragma once

#include "Classes/StoryPageOf.h"

// The morning after the spell: the heroine cries out at her mirror when the
// page has loaded and at every touch on her.
class Page5 : public StoryPageOf<Page5> {
public:
    static constexpr SceneList kScene = SceneList::Page5;
    static const vesu::SceneClass<Page5>& sceneClass();
    Page5() = default;

protected:
    void prepare() override;
    void touchEnded(const vesu::Point& local, int turn) override;

private:
    vesu::Node* ombrasi = nullptr;
};
