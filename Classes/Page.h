#pragma once

#include "engine/base/Ref.h"

namespace vesu {
class Node;
class Sprite;
class TimelinePlayer;
}  // namespace vesu

// The blurred backdrop under the page browser: a picture of the page drawn at
// a twentieth of the screen, blurred on the processor (TGaussianBlur) and laid
// over the page scaled back up. Created by the first getInstance(), never
// destroyed. Engine thread only.
class Page : public vesu::Ref {
public:
    static Page* getInstance();

    // A stored timeline player; nothing reads it. Not owned.
    virtual vesu::TimelinePlayer* getAnimationManager() const { return animationManager_; }
    virtual void setAnimationManager(vesu::TimelinePlayer* manager) { animationManager_ = manager; }
    // The sprite made by the last addGaussianBlur (null before the first).
    // NOTE: Page keeps one reference to it, so it stays valid after the page
    // that showed it has removed it or gone.
    virtual vesu::Sprite* getFilterSprite() const { return filterSprite_; }
    virtual void setFilterSprite(vesu::Sprite* sprite);

    // Draws `layer` (a full-screen page, as large as the scene manager's
    // screen) small, blurs it and adds the result to it at z-order 1, fading
    // in over 0.5 s and scaled to just over the screen. Leaves the layer's
    // scale at 1. Logged and skipped for a null layer or with no renderer;
    // a picture the blur refuses is shown unblurred.
    void addGaussianBlur(vesu::Node* layer);

    Page() = default;
    ~Page() override;

private:
    static Page* sharedInstance;

    vesu::TimelinePlayer* animationManager_ = nullptr;
    vesu::Sprite* filterSprite_ = nullptr;
};
