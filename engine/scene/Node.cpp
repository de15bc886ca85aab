/*
 * Forms the scene tree, in which a parent holds one reference to each child and hands transform,
 * colour, opacity and running state down to it. Adding and reordering only mark the child list
 * dirty, and getChildren sorts it when it is next read. Entering and leaving pass from a node to
 * its children, and resume or pause the timers and actions that the director's scheduler and
 * action manager keep under each node. Drawing follows the same path: visit merges the parent's
 * DrawState with the node's own values, then draws the node between its lower and upper children.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/render/Grid3D.h"
#include "engine/scene/Touch.h"

namespace vesu {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

Scheduler& scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager& actionManager() { return Director::getInstance()->getActionManager(); }

}  // namespace

Node* Node::create() { return createZeroed<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Children first lose their parent, then their reference.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    releaseAndClear(userObject_);
    releaseAndClear(grid_);
    // Timers and actions are kept under this node's address, and the update step captures it, so
    // they have to go before the memory does. With no director there is no scheduler or action
    // manager to ask.
    if (Director::hasInstance()) {
        actionManager().removeAllActionsFromTarget(this);
        scheduler().unscheduleAllForTarget(this);
    }
}

bool Node::init() { return true; }

void Node::setPosition(const Point& position) { position_ = position; }
void Node::setAnchorPoint(const Point& anchor) { anchorPoint_ = anchor; }
Point Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float scale) { scaleX_ = scaleY_ = scale; }
void Node::setScaleX(float scale) { scaleX_ = scale; }
void Node::setScaleY(float scale) { scaleY_ = scale; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

// Integer division rounds down: 128 under a parent at 128 gives 16384 / 255 = 64, while a parent
// at 255 changes nothing. Without cascading the parent's value is ignored, even when it is 0.
uint8_t Node::cascadedOpacity(uint8_t parentOpacity) const {
    return cascadeOpacity_ ? static_cast<uint8_t>(opacity_ * parentOpacity / 255) : opacity_;
}

Color3B Node::cascadedColor(Color3B parentColor) const {
    if (!cascadeColor_) return color_;
    return {static_cast<uint8_t>(color_.r * parentColor.r / 255), static_cast<uint8_t>(color_.g * parentColor.g / 255),
            static_cast<uint8_t>(color_.b * parentColor.b / 255)};
}

// Recomputed up to the root on each call, with nothing cached, so a change in an ancestor shows at
// once.
uint8_t Node::getDisplayedOpacity() const {
    return parent_ ? cascadedOpacity(parent_->getDisplayedOpacity()) : opacity_;
}

Color3B Node::getDisplayedColor() const { return parent_ ? cascadedColor(parent_->getDisplayedColor()) : color_; }

// ---- hierarchy ----

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : 0); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : 0); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        Log::error("SCENE: addChild of a null node is ignored");
        return;
    }
    if (child->parent_) {
        Log::error("SCENE: addChild refused: the node already has a parent");
        return;
    }
    if (child == this) {
        Log::error("SCENE: addChild refused: a node cannot be its own child");
        return;
    }
    // A cycle would make the recursive walks endless. Only a parentless root can be caught here,
    // since an ancestor that has a parent was already refused above.
    for (Node* up = parent_; up; up = up->parent_) {
        if (up == child) {
            Log::error("SCENE: addChild refused: the node is an ancestor of its new parent");
            return;
        }
    }
    child->retain();
    child->tag_ = tag;
    insertChild(child, zOrder);
    // A running parent has already passed its own enter calls, so the newcomer gets both here.
    // Under a stopped parent it waits for that parent's onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->parent_ = this;
    child->zOrder_ = zOrder;
    // The arrival number breaks ties between equal z orders, so a new child sorts after its
    // equals.
    child->arrival_ = nextArrival_++;
    children_.push_back(child);
    childrenDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        Log::error("SCENE: removeChild ignored: the node is not a child of this node");
        return;
    }
    // Taken out of the list before the exit callbacks run, so they no longer find the child among
    // its siblings. Erasing keeps the remaining order, so no new sort is needed.
    children_.erase(it);
    detachChild(child, cleanup);
}

// The exit calls and cleanup run while parent_ is still set, so they can reach the parent. The
// release comes last because it may destroy the child. Without cleanup, the child's timers and
// actions stay paused and resume when it next enters.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // Callbacks fired while detaching may add or remove children; they then work on the emptied
    // member list and leave this loop undisturbed.
    old.swap(children_);
    for (Node* child : old) detachChild(child, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) {
        Log::error("SCENE: reorderChild ignored: the node is not a child of this node");
        return;
    }
    child->zOrder_ = zOrder;
    // A fresh arrival number moves the child behind its equals in the order even when z is
    // unchanged: with A and B both at z 0 and arrivals 0 and 1, reordering A to 0 gives it 2, so
    // it draws after B.
    child->arrival_ = nextArrival_++;
    childrenDirty_ = true;
    // One counter shared by all nodes, also advanced on entering and leaving; a changed value
    // means the order or the set of running nodes may differ.
    ++treeVersion_;
}

void Node::setZOrder(int zOrder) {
    if (parent_) {
        parent_->reorderChild(this, zOrder);
    } else {
        zOrder_ = zOrder;
    }
}

// Searches the list as it stands, without sorting first, so among children with the same tag the
// match need not be the lowest in z.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// Returns the live list, so callers that may change the children while looping must copy it, as
// the enter and exit methods do.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // Arrival numbers are unique within a parent, so no two children compare equal and the
    // unstable sort still gives one fixed order.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// ---- running state ----

uint64_t Node::treeVersion_ = 0;

void Node::onEnter() {
    // Set before the children are entered, so that a child added from one of their callbacks is
    // entered by addChild itself.
    running_ = true;
    ++treeVersion_;
    resumeSchedulerAndActions();
    // A copy: a child's onEnter may add or remove siblings.
    std::vector<Node*> children = getChildren();
    // These references keep the copied pointers valid if a callback removes a sibling not yet
    // reached.
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        // Skips children that a callback removed, and those that addChild already entered.
        if (child->parent_ == this && !child->running_) child->onEnter();
        child->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
        child->release();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
        child->release();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children leave, so a child added from one of their exit callbacks is not
    // entered.
    running_ = false;
    ++treeVersion_;
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
        child->release();
    }
}

// Drops the actions, timers and update step of the whole subtree but leaves the tree itself
// intact.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    unscheduleUpdate();
    for (Node* child : children_) child->cleanup();
}

// ---- transforms ----

AffineTransform Node::nodeToParentTransform() const {
    // parent <- translate(position) * rotate * scale * translate(-anchor)
    Point anchor = getAnchorPointInPoints();
    // A local point passes through these steps from last to first. For a 40 x 20 node at (100, 50)
    // with anchor (0.5, 0.5) and scale 2, the corner (0, 0) becomes (-20, -10), then (-40, -20),
    // then (60, 30).
    AffineTransform t = AffineTransform::translation(position_.x, position_.y);
    if (rotation_ != 0.0f) t = t.rotated(-rotation_ * kDegreesToRadians);
    if (scaleX_ != 1.0f || scaleY_ != 1.0f) t = t.scaled(scaleX_, scaleY_);
    if (anchor.x != 0.0f || anchor.y != 0.0f) t = t.translated(-anchor.x, -anchor.y);
    return t;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverted(); }

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so a point leaves this node's space first and the root's
    // last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Point Node::convertToNodeSpace(const Point& world) const { return worldToNodeTransform().apply(world); }

Point Node::convertToWorldSpace(const Point& local) const { return nodeToWorldTransform().apply(local); }

// Measured from the anchor instead of the bottom-left corner: for a 40 x 20 node with a centred
// anchor, the world point at its anchor gives (0, 0), where convertToNodeSpace gives (20, 10).
Point Node::convertToNodeSpaceAR(const Point& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    if (!touch) return {};
    return convertToNodeSpace(touch->getLocation());
}

// Covers the node's own content size only; children reaching outside it are not counted.
Rect Node::getBoundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::getBoundingBoxInWorld() const {
    // The box is already in the parent's space, so the transforms start at the parent; starting at
    // this node would apply its own twice.
    return parent_ ? parent_->nodeToWorldTransform().apply(getBoundingBox()) : getBoundingBox();
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        Log::error("SCENE: runAction of a null action is ignored");
        return nullptr;
    }
    // On a node that is not running the action is added paused, and onEnter resumes it.
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }
unsigned Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// ---- scheduling ----

void Node::scheduleUpdateWithPriority(int priority) {
    // The step holds a plain pointer to this node and no reference, so scheduling does not keep
    // the node alive; the destructor unschedules it.
    scheduler().scheduleUpdate(this, priority, [this](float dt) { update(dt); }, !running_);
    scheduler().setRest(this, "", [this] { return getUpdateRest(); });
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::schedule(const std::string& key, std::function<void(float)> step, float interval, unsigned repeat,
                    float delay) {
    scheduler().schedule(this, key, std::move(step), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> step, float delay) {
    // A repeat count of 0 means a single run, after the delay.
    schedule(key, std::move(step), 0, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }
void Node::setStepRest(const std::string& key, Scheduler::Rest rest) {
    scheduler().setRest(this, key, std::move(rest));
}
void Node::unscheduleAllSelectors() { scheduler().unscheduleTimersForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// ---- drawing ----

DrawState Node::childState(const DrawState& parent) const {
    DrawState state;
    state.toTarget = parent.toTarget.concat(nodeToParentTransform());
    state.opacity = cascadedOpacity(parent.opacity);
    state.color = cascadedColor(parent.color);
    return state;
}

void Node::setGrid(Grid3D* grid) { assignRetained(grid_, grid); }

void Node::visit(Renderer& renderer, const DrawState& parent) {
    if (!visible_) return;
    // The grid gets the parent's state unmerged, because the node merges its own when visited. The
    // capturing check lets a visit made during the grid's capture draw normally instead of
    // entering the grid again.
    if (grid_ && grid_->isActive() && !grid_->isCapturing()) {
        grid_->drawNode(*this, renderer, parent);
        return;
    }
    DrawState state = childState(parent);
    // This is the live list, so drawing code must not add, remove or reorder this node's children.
    const std::vector<Node*>& children = getChildren();
    size_t i = 0;
    // Relies on the sorted order: with children at z -1, 0 and 2, the first is drawn beneath this
    // node and the other two above it.
    for (; i < children.size() && children[i]->zOrder_ < 0; ++i) children[i]->visit(renderer, state);
    draw(renderer, state);
    for (; i < children.size(); ++i) children[i]->visit(renderer, state);
}

}  // namespace vesu
