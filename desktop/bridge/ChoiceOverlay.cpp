/*
 * Shows a titled panel of buttons over the running scene, with a dimming layer behind it. The
 * nodes are built once in init(); show() places them for the current visible area and attaches the
 * overlay to the scene, and close() detaches it. A touch is matched to a button when it ends and
 * goes through press(), the same path a caller can take with a button's id. Pressing only calls
 * the handler: the overlay does not close itself.
 */
#include "desktop/bridge/ChoiceOverlay.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"

using vesu::Color4B;
using vesu::Point;

namespace {

constexpr const char* kFont = "fonts/Andika-Regular.ttf";

// The text renderer opens fonts itself, so it is given the file on disk.
std::string fontFile() { return vesu::FileUtils::getInstance().diskPathForAsset(kFont); }
constexpr Color4B kDim(0x3A, 0x2A, 0x20, 150);
constexpr Color4B kCream(0xFF, 0xF6, 0xE0, 255);
constexpr Color4B kCoral(0xE8, 0x5D, 0x4A, 255);
constexpr vesu::Color3B kInk(0x3A, 0x2A, 0x20);
constexpr float kButtonHeight = 70;

}  // namespace

ChoiceOverlay* ChoiceOverlay::create(const std::string& title, const std::vector<Button>& buttons, Handler handler) {
    return vesu::createZeroed<ChoiceOverlay>(title, buttons, std::move(handler));
}

// The dim layer is added before the panel so that it lies behind it. The title label gets its
// position only in layOut(), so init() alone does not finish the layout.
bool ChoiceOverlay::init(const std::string& title, const std::vector<Button>& buttons, Handler handler) {
    if (!Layer::init()) return false;
    dim_ = vesu::LayerColor::create(kDim);
    addChild(dim_);
    title_ = title;
    buttons_ = buttons;
    handler_ = std::move(handler);
    panel_ = vesu::LayerColor::create(kCream, panelSize().width, panelSize().height);
    addChild(panel_);
    titleLabel_ = vesu::Label::create(title_, fontFile(), 34, vesu::Size(panelSize().width - 60, 0), vesu::TextAlign::Center);
    titleLabel_->setColor(kInk);
    titleLabel_->setAnchorPoint(Point(0.5f, 0.5f));
    panel_->addChild(titleLabel_);
    for (const Button& button : buttons_) {
        vesu::LayerColor* node = vesu::LayerColor::create(kCoral, button.width, kButtonHeight);
        node->setAnchorPoint(Point(0.5f, 0.5f));
        // Offsets count from the panel's centre: on a panel 600 wide, offset.x -120 puts the
        // button's centre at 180.
        node->setPosition(Point(panelSize().width / 2 + button.offset.x, panelSize().height / 2 + button.offset.y));
        vesu::Label* text = vesu::Label::create(button.text, fontFile(), 30);
        text->setAnchorPoint(Point(0.5f, 0.5f));
        text->setPosition(Point(button.width / 2, kButtonHeight / 2));
        node->addChild(text);
        panel_->addChild(node);
        // Kept in step with buttons_: the touch code uses one index for both lists.
        buttonNodes_.push_back(node);
    }
    return true;
}

void ChoiceOverlay::layOut() {
    vesu::Director* director = vesu::Director::getInstance();
    vesu::Size visible = director->getVisibleSize();
    Point origin = director->getVisibleOrigin();
    setContentSize(visible);
    setPosition(origin);
    dim_->setContentSize(visible);
    // Centres the panel by its corner: 1000 visible and a 600 wide panel leave 200 on each side.
    panel_->setPosition(Point((visible.width - panelSize().width) / 2, (visible.height - panelSize().height) / 2));
    titleLabel_->setPosition(Point(panelSize().width / 2, panelSize().height - 90));
}

bool ChoiceOverlay::show() {
    // A node can have only one parent, so an overlay already attached is detached first; it stays
    // detached if no scene runs.
    close();
    vesu::Scene* scene = vesu::Director::getInstance()->getRunningScene();
    if (!scene) {
        vesu::Log::error("DESKTOP: no scene runs to show \"%s\" over", title_.c_str());
        return false;
    }
    layOut();
    scene->addChild(this, kAboveEverything);
    return true;
}

void ChoiceOverlay::close() {
    if (getParent()) removeFromParentAndCleanup(true);
}

bool ChoiceOverlay::isShown() const { return getParent() && isRunning(); }

void ChoiceOverlay::setTitle(const std::string& title) {
    title_ = title;
    titleLabel_->setString(title);
}

// Returns whether a button has this id, even when no handler is set. With duplicate ids the
// handler is called once. It does not check that the overlay is shown.
bool ChoiceOverlay::press(const std::string& id) {
    for (const Button& button : buttons_) {
        if (button.id != id) continue;
        // NOTE: the handler may close and drop this overlay; keep it alive until it returns.
        retain();
        Handler handler = handler_;
        if (handler) handler(id);
        release();
        return true;
    }
    return false;
}

std::vector<std::string> ChoiceOverlay::getButtonIds() const {
    std::vector<std::string> ids;
    for (const Button& button : buttons_) ids.push_back(button.id);
    return ids;
}

// Claims every touch while shown, including those on the dimmed area or between buttons.
bool ChoiceOverlay::onTouchClaimBegan(vesu::Touch*) { return isShown(); }

void ChoiceOverlay::onClaimedTouchEnded(vesu::Touch* touch) {
    // Button boxes are in the panel's coordinates, so the touch is converted to them. Only the
    // place of release counts; a release off the buttons leaves the overlay up.
    Point inPanel = panel_->convertToNodeSpace(touch->getLocation());
    for (size_t i = 0; i < buttonNodes_.size(); ++i) {
        if (buttonNodes_[i]->getBoundingBox().containsPoint(inPanel)) {
            press(buttons_[i].id);
            // Leaves at once, as the handler may have dropped the overlay and its members with it.
            return;
        }
    }
}
