#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/director/Scheduler.h"
#include "engine/gfx/Color.h"

namespace vesu {

class Action;
class Grid3D;
class Renderer;
class Scheduler;
class ActionManager;
class Touch;

// What a parent passes down while drawing: the transform from the node's
// parent space to the pixels of the current target, and the colour and
// opacity that cascade.
struct DrawState {
    AffineTransform toTarget;
    uint8_t opacity = 255;
    Color3B color = Color3B::white();
};

// The scene-graph node: a transform, a colour, children sorted by z-order
// (equal z keep the order they were added in), and its own scheduled steps
// and actions, which run only while the node is running (in a running scene).
// Engine thread only.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Public for createZeroed(); use create() to make nodes.
    Node();
    static Node* create();
    ~Node() override;
    virtual bool init();

    // Geometry, in the parent's space. Rotation is in degrees, clockwise.
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    [[nodiscard]] const Point& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }
    [[nodiscard]] float getPositionX() const { return position_.x; }
    [[nodiscard]] float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Point& anchor);
    [[nodiscard]] const Point& getAnchorPoint() const { return anchorPoint_; }
    [[nodiscard]] Point getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    [[nodiscard]] const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    [[nodiscard]] float getScale() const { return scaleX_; }
    virtual void setScaleX(float scale);
    [[nodiscard]] float getScaleX() const { return scaleX_; }
    virtual void setScaleY(float scale);
    [[nodiscard]] float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    [[nodiscard]] bool isVisible() const { return visible_; }

    // Colour and opacity; the displayed values include the parent's when
    // cascading is on (the default).
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    [[nodiscard]] uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    [[nodiscard]] const Color3B& getColor() const { return color_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    [[nodiscard]] bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Opacity as drawn: the product of this node's and its cascading ancestors'.
    [[nodiscard]] uint8_t getDisplayedOpacity() const;
    [[nodiscard]] Color3B getDisplayedColor() const;

    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    [[nodiscard]] const std::string& getName() const { return name_; }
    // NOTE: the node keeps one reference to its user object.
    void setUserObject(Ref* object) { assignRetained(userObject_, object); }
    [[nodiscard]] Ref* getUserObject() const { return userObject_; }

    // Hierarchy. The parent keeps one reference to each child. A node that
    // already has a parent is refused with a log line.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // Removing with clean-up also stops the child's actions and scheduled steps.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void reorderChild(Node* child, int zOrder);
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] const std::vector<Node*>& getChildren() const;
    [[nodiscard]] size_t getChildrenCount() const { return children_.size(); }
    [[nodiscard]] Node* getParent() const { return parent_; }
    [[nodiscard]] int getZOrder() const { return zOrder_; }
    void setZOrder(int zOrder);

    // Running state. onEnter resumes the node's steps and actions, onExit
    // pauses them; cleanup removes them. Each recurses into the children.
    [[nodiscard]] bool isRunning() const { return running_; }
    // Changes whenever any node enters or exits or children are reordered, so
    // whoever walks the running tree (the input dispatcher) walks it again only then.
    [[nodiscard]] static uint64_t getTreeVersion() { return treeVersion_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();

    // Space conversions. World space is the scene's design space.
    [[nodiscard]] AffineTransform nodeToParentTransform() const;
    [[nodiscard]] AffineTransform parentToNodeTransform() const;
    [[nodiscard]] AffineTransform nodeToWorldTransform() const;
    [[nodiscard]] AffineTransform worldToNodeTransform() const;
    [[nodiscard]] Point convertToNodeSpace(const Point& world) const;
    [[nodiscard]] Point convertToWorldSpace(const Point& local) const;
    // The same, measured from the anchor point.
    [[nodiscard]] Point convertToNodeSpaceAR(const Point& world) const;
    [[nodiscard]] Point convertToWorldSpaceAR(const Point& local) const;
    [[nodiscard]] Point convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space.
    [[nodiscard]] Rect getBoundingBox() const;
    // That rectangle's corners taken to world space, and the box around them.
    [[nodiscard]] Rect getBoundingBoxInWorld() const;

    // Actions. runAction returns the action, or null for a null action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] unsigned getNumberOfRunningActions() const;

    // Scheduling. update(dt) runs every frame after scheduleUpdate(). Named
    // steps run every `interval` seconds (0: every frame), `repeat` extra
    // times after the first (Scheduler::kRepeatForever), the first after `delay`.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // How long update() can go without a frame (Scheduler::Rest), asked after
    // each frame: 0, the default, it changes something every frame; a node
    // whose update only counts time, or waits for input, says so.
    [[nodiscard]] virtual float getUpdateRest() const { return 0; }
    void schedule(const std::string& key, std::function<void(float)> step, float interval = 0,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0);
    void scheduleOnce(const std::string& key, std::function<void(float)> step, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllSelectors();
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    // Member-function forms: node->schedule(&Page::tick, 1.0f).
    template <typename T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned repeat = Scheduler::kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        schedule(selectorKey(method), [self, method](float dt) { (self->*method)(dt); }, interval, repeat,
                 delay);
    }
    template <typename T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        schedule(method, 0, 0, delay);
    }
    template <typename T>
    void unschedule(void (T::*method)(float)) {
        unschedule(selectorKey(method));
    }
    template <typename T>
    [[nodiscard]] bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(selectorKey(method));
    }
    // How long a scheduled per-frame step can go without a frame (Scheduler::setRest).
    void setStepRest(const std::string& key, Scheduler::Rest rest);
    template <typename T>
    void setStepRest(void (T::*method)(float), Scheduler::Rest rest) {
        setStepRest(selectorKey(method), std::move(rest));
    }
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Drawing. visit() sorts the children, draws those below z 0, the node
    // itself, then the rest. Invisible nodes draw nothing.
    virtual void visit(Renderer& renderer, const DrawState& parent);
    virtual void draw(Renderer& renderer, const DrawState& state) {}
    // The state this node draws with, given its parent's.
    [[nodiscard]] DrawState childState(const DrawState& parent) const;
    // The opacity and colour shown under a parent showing these (the one cascade rule).
    [[nodiscard]] uint8_t cascadedOpacity(uint8_t parentOpacity) const;
    [[nodiscard]] Color3B cascadedColor(Color3B parentColor) const;
    // While the grid is active, visit() draws the node (with its children)
    // through it (see Grid3D). NOTE: the node keeps one reference to its grid;
    // null detaches it.
    void setGrid(Grid3D* grid);
    [[nodiscard]] Grid3D* getGrid() const { return grid_; }

protected:
    void sortChildrenIfNeeded() const;
    void detachChild(Node* child, bool cleanup);

    template <typename M>
    static std::string selectorKey(M method) {
        std::string key(sizeof(method), '\0');
        std::memcpy(&key[0], &method, sizeof(method));
        return "#" + key;
    }

private:
    void insertChild(Node* child, int zOrder);

    Point position_;
    Point anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = false;
    int tag_ = kInvalidTag;
    std::string name_;
    Ref* userObject_ = nullptr;
    Grid3D* grid_ = nullptr;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    int zOrder_ = 0;
    unsigned arrival_ = 0;
    unsigned nextArrival_ = 0;
    static uint64_t treeVersion_;
    bool running_ = false;
};

}  // namespace vesu
