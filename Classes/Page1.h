#pragma once

#include "Classes/StoryPageOf.h"

// The palace garden: a leaf on the pond that a fish spurts away, a bush and
// a branch that sway, two birds. The first touch, or the end of the
// narration, completes the page.
class Page1 : public StoryPageOf<Page1> {
public:
    static constexpr SceneList kScene = SceneList::Page1;
    static const vesu::SceneClass<Page1>& sceneClass();
    Page1() = default;

    [[nodiscard]] bool isLeafMoved() const { return leafMoved; }

protected:
    void touchEnded(const vesu::Point& local, int turn) override;

private:
    void spurtLeaf();

    vesu::Node* leaf = nullptr;
    vesu::Node* gabus = nullptr;
    vesu::Node* bush = nullptr;
    vesu::Node* bird01 = nullptr;
    vesu::Node* bird02 = nullptr;
    vesu::Node* branch = nullptr;
    vesu::Node* pond01 = nullptr;
    vesu::Node* pond02 = nullptr;
    bool leafMoved = false;
};
