/*
 * Routes touches, keys and text to the layers of the running scene. begin() creates a Touch per
 * finger and records it in touches_ with the layer that claimed it, if one did; dispatchPhase()
 * looks the finger up there for its later events and drops the record when it ends or is
 * cancelled. The map owns one reference to each touch and to each claimer, which reset() also
 * gives back. Callbacks may change the scene tree, so each dispatch works on its own retained list
 * of layers.
 */
#include "engine/director/InputDispatcher.h"

#include <algorithm>
#include <functional>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Surface.h"
#include "engine/director/TextInputDelegate.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"

namespace vesu {

namespace {

void collectLayers(Node* node, std::vector<Layer*>& out) {
    if (auto* layer = dynamic_cast<Layer*>(node)) {
        // A layer that is not running is left out, but its children are still visited.
        if (layer->isRunning()) out.push_back(layer);
    }
    // Draw order: children below z 0 before the node; the node itself is
    // below all of its children for input purposes.
    for (Node* child : node->getChildren()) collectLayers(child, out);
}

// Keeps every layer of a dispatch alive until the dispatch is over.
struct RetainedLayers {
    std::vector<Layer*> layers;
    // Taken by value: a callback may change the tree and cause the dispatcher's cached list to be
    // rebuilt during the loop.
    explicit RetainedLayers(std::vector<Layer*> l) : layers(std::move(l)) {
        for (Layer* layer : layers) layer->retain();
    }
    ~RetainedLayers() {
        for (Layer* layer : layers) layer->release();
    }
};

// Blocks new touches and keys. Moves and ends do not ask, so a finger already recorded can still
// finish.
bool inputBlocked() {
    Scene* running = Director::getInstance()->getRunningScene();
    return !running || running->isTransition();
}

}  // namespace

InputDispatcher::InputDispatcher() = default;

InputDispatcher::~InputDispatcher() { reset(); }

const std::vector<Layer*>& InputDispatcher::layersTopmostFirst() {
    Scene* running = Director::getInstance()->getRunningScene();
    // The cached pointers are not retained; they are used only while both the scene and the tree
    // version match.
    if (running == layersScene_ && Node::getTreeVersion() == layersVersion_) return layers_;
    layers_.clear();
    if (running) collectLayers(running, layers_);
    // Parents were collected before their children, so a layer A with children B then C gives A,
    // B, C and is reversed to C, B, A.
    std::reverse(layers_.begin(), layers_.end());
    layersScene_ = running;
    layersVersion_ = Node::getTreeVersion();
    return layers_;
}

void InputDispatcher::touch(Phase phase, int id, Point at) { touches(phase, {TouchPoint{id, at}}); }

void InputDispatcher::touches(Phase phase, const std::vector<TouchPoint>& points) {
    if (points.empty()) return;
    if (phase == Phase::Began) {
        begin(points);
    } else {
        dispatchPhase(phase, points);
    }
}

void InputDispatcher::begin(const std::vector<TouchPoint>& points) {
    if (inputBlocked()) return;
    RetainedLayers layers(layersTopmostFirst());
    std::vector<Touch*> unclaimed;
    for (const TouchPoint& point : points) {
        if (touches_.count(point.id)) continue;  // a finger cannot begin twice
        const Point view = point.at;
        auto* touch = new Touch(point.id);
        touch->begin(view, Surface::shared().pixelsToDesign(view));
        Layer* claimer = nullptr;
        for (Layer* layer : layers.layers) {
            // Running is checked again at each offer because an earlier callback in this dispatch
            // may have stopped the layer.
            if (layer->claimsTouches() && layer->isRunning() && layer->onTouchClaimBegan(touch)) {
                claimer = layer;
                // This reference is separate from the one in the list, which ends with the
                // dispatch; the claimer must last until the finger is lifted.
                claimer->retain();
                break;
            }
        }
        // Unclaimed touches are recorded too, or their moves and ends would not be found.
        touches_[point.id] = {touch, claimer};
        if (!claimer) unclaimed.push_back(touch);
    }
    if (unclaimed.empty()) return;
    // Reached after all fingers have been offered, so the layers get the unclaimed ones as one
    // set.
    for (Layer* layer : layers.layers) {
        if (!layer->claimsTouches() && layer->isTouchEnabled() && layer->isRunning())
            layer->onTouchesBegan(unclaimed);
    }
}

void InputDispatcher::dispatchPhase(Phase phase, const std::vector<TouchPoint>& points) {
    std::vector<Active> involved;
    for (const TouchPoint& point : points) {
        auto it = touches_.find(point.id);
        if (it == touches_.end()) continue;  // began during a transition, or never began
        const Point view = point.at;
        it->second.touch->moveTo(view, Surface::shared().pixelsToDesign(view));
        involved.push_back(it->second);
        // Erased before the callbacks: the references now belong to `involved`, so a reset() from
        // a callback cannot release them a second time.
        if (phase != Phase::Moved) touches_.erase(it);
    }
    if (involved.empty()) return;

    std::vector<Touch*> unclaimed;
    for (const Active& active : involved) {
        if (!active.claimer) {
            unclaimed.push_back(active.touch);
            continue;
        }
        // A claimer that has stopped hears nothing more, yet its reference is still given back
        // below.
        if (active.claimer->isRunning()) {
            if (phase == Phase::Moved) active.claimer->onClaimedTouchMoved(active.touch);
            if (phase == Phase::Ended) active.claimer->onClaimedTouchEnded(active.touch);
            if (phase == Phase::Cancelled) active.claimer->onClaimedTouchCancelled(active.touch);
        }
    }
    if (!unclaimed.empty() && Director::getInstance()->getRunningScene()) {
        RetainedLayers layers(layersTopmostFirst());
        for (Layer* layer : layers.layers) {
            if (layer->claimsTouches() || !layer->isTouchEnabled() || !layer->isRunning()) continue;
            if (phase == Phase::Moved) layer->onTouchesMoved(unclaimed);
            if (phase == Phase::Ended) layer->onTouchesEnded(unclaimed);
            if (phase == Phase::Cancelled) layer->onTouchesCancelled(unclaimed);
        }
    }
    // A move leaves the entries in the map, which keeps owning the references.
    if (phase != Phase::Moved) {
        for (const Active& active : involved) {
            if (active.claimer) active.claimer->release();
            active.touch->release();
        }
    }
}

void InputDispatcher::keyBack() {
    if (inputBlocked()) return;
    RetainedLayers layers(layersTopmostFirst());
    for (Layer* layer : layers.layers)
        if (layer->isKeypadEnabled() && layer->isRunning()) layer->keyBackClicked();
}

void InputDispatcher::keyMenu() {
    if (inputBlocked()) return;
    RetainedLayers layers(layersTopmostFirst());
    for (Layer* layer : layers.layers)
        if (layer->isKeypadEnabled() && layer->isRunning()) layer->keyMenuClicked();
}

// Attaching null detaches the current delegate and closes the keyboard. The new delegate is stored
// before the old one is told, so a detachTextInput() call for the old one from its own callback
// does nothing.
void InputDispatcher::attachTextInput(TextInputDelegate* delegate) {
    if (textInput_ == delegate) return;
    TextInputDelegate* previous = textInput_;
    textInput_ = delegate;
    if (previous) previous->didDetachFromKeyboard();
    Surface::shared().setKeyboardOpen(delegate != nullptr);
}

void InputDispatcher::detachTextInput(TextInputDelegate* delegate) {
    // A delegate that has already been replaced cannot close the keyboard of its successor.
    if (!delegate || textInput_ != delegate) return;
    textInput_ = nullptr;
    Surface::shared().setKeyboardOpen(false);
    delegate->didDetachFromKeyboard();
}

void InputDispatcher::insertText(const std::string& text) {
    if (textInput_) textInput_->insertText(text);
}

void InputDispatcher::deleteBackward() {
    if (textInput_) textInput_->deleteBackward();
}

// The attached text delegate is left as it is; only touches are forgotten.
void InputDispatcher::reset() {
    for (auto& [id, active] : touches_) {
        if (active.claimer) active.claimer->release();
        active.touch->release();
    }
    touches_.clear();
}

}  // namespace vesu
