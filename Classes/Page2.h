#pragma once

#include "Classes/StoryPageOf.h"

namespace vesu {
class Sprite;
}

// The crowning: the child drags the crown onto its place above the sisters.
// Dropped there, it completes the page with two bursts and cheers; dropped
// elsewhere, it glides home.
class Page2 : public StoryPageOf<Page2> {
public:
    static constexpr SceneList kScene = SceneList::Page2;
    static constexpr float kGlideSeconds = 1.0f;
    static constexpr float kGlideRate = 3.0f;
    static const vesu::SceneClass<Page2>& sceneClass();
    Page2() = default;

    [[nodiscard]] vesu::Node* getDraggedNode() const { return draggedNode; }
    [[nodiscard]] vesu::Point getCrownHome() const { return crownHome; }

protected:
    void prepare() override;
    void touchBegan(const vesu::Point& local) override;
    void touchMoved(const vesu::Point& local, const vesu::Point& previousLocal, bool curled) override;
    void touchEnded(const vesu::Point& local, int turn) override;

private:
    void placeCrown();

    vesu::Sprite* hand = nullptr;
    vesu::Node* ombrakan = nullptr;
    vesu::Node* ombrasi = nullptr;
    vesu::Sprite* crown = nullptr;
    vesu::Node* crownPos = nullptr;
    vesu::Point crownHome;
    vesu::Node* draggedNode = nullptr;  // NOTE: not owned; the crown while it is dragged
};
