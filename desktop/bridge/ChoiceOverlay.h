#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Point.h"
#include "engine/base/Size.h"
#include "engine/scene/LayerColor.h"

namespace vesu {
class Label;
}

// The desktop host's dialogs (the quit question, the record menu, the photo
// picker's prompt, the date picker): a dimmed screen with a cream panel, a
// title and a row of buttons, drawn over the running scene. While shown it
// takes every touch, so the page below waits; a touch that ends on a button
// chooses it. The handler decides whether the dialog closes.
// Engine thread only.
class ChoiceOverlay : public vesu::Layer {
public:
    struct Button {
        std::string id;    // what the handler and answer() name it by
        std::string text;  // shown on it
        vesu::Point offset;  // its centre from the panel's centre
        float width = 180;
    };
    using Handler = std::function<void(const std::string& id)>;

    static ChoiceOverlay* create(const std::string& title, const std::vector<Button>& buttons, Handler handler);

    // Adds it on top of the running scene (the screen's size at the time);
    // false, logged, when no scene runs. Showing it again first closes it.
    bool show();
    void close();
    // True while it is in a running scene (a scene change closes it).
    [[nodiscard]] bool isShown() const;
    void setTitle(const std::string& title);
    [[nodiscard]] const std::string& getTitle() const { return title_; }
    // As if the button were pressed; false when it has no such button.
    bool press(const std::string& id);
    [[nodiscard]] std::vector<std::string> getButtonIds() const;

    bool init(const std::string& title, const std::vector<Button>& buttons, Handler handler);
    [[nodiscard]] bool claimsTouches() const override { return true; }
    bool onTouchClaimBegan(vesu::Touch* touch) override;
    void onClaimedTouchEnded(vesu::Touch* touch) override;
    void onClaimedTouchCancelled(vesu::Touch*) override {}

private:
    static constexpr int kAboveEverything = 100000;
    static vesu::Size panelSize() { return {700, 320}; }

    void layOut();

    std::string title_;
    std::vector<Button> buttons_;
    Handler handler_;
    vesu::LayerColor* dim_ = nullptr;    // a child; its own opacity, not the panel's
    vesu::LayerColor* panel_ = nullptr;  // a child
    vesu::Label* titleLabel_ = nullptr;  // a child of the panel
    std::vector<vesu::Node*> buttonNodes_;  // children of the panel, in buttons_' order
};
