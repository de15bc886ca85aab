#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace vesu {

class Touch;
using TouchSet = std::vector<Touch*>;

// A node that can take input: multi-touch sets while touch is enabled, the
// back and menu keys while the keypad is enabled. Input reaches only layers
// in the running scene. Full-screen by default, anchored bottom left.
class Layer : public Node {
public:
    Layer() = default;
    static Layer* create();
    bool init() override;

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool enabled) { keypadEnabled_ = enabled; }
    [[nodiscard]] bool isKeypadEnabled() const { return keypadEnabled_; }

    // Every touch of the set changed in the same way in this event; touches
    // claimed by a menu are not in it.
    virtual void onTouchesBegan(const TouchSet& touches) {}
    virtual void onTouchesMoved(const TouchSet& touches) {}
    virtual void onTouchesEnded(const TouchSet& touches) {}
    virtual void onTouchesCancelled(const TouchSet& touches) { onTouchesEnded(touches); }
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}

    // Claiming layers (menus) are offered each new touch alone before the
    // others see the set; claiming it makes the touch theirs until it ends.
    [[nodiscard]] virtual bool claimsTouches() const { return false; }
    virtual bool onTouchClaimBegan(Touch* touch) { return false; }
    virtual void onClaimedTouchMoved(Touch* touch) {}
    virtual void onClaimedTouchEnded(Touch* touch) {}
    virtual void onClaimedTouchCancelled(Touch* touch) { onClaimedTouchEnded(touch); }


private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

}  // namespace vesu
