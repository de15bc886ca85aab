#pragma once

#include <string>

#include "desktop/Gestures.h"

namespace vesu {
class Node;
class SceneOwner;
}  // namespace vesu

namespace vesu::desktop {

// What a page player of the read-through sees of the running page: its
// members by name (failing a member, the node of that name in its file: a
// button the class does not bind), where they are on screen now, and a hand
// that touches them there. A member the page does not have is a fault of the
// page: the gesture is dropped and getFault() names it. Engine thread only;
// lives for one call of a player.
class PagePlay {
public:
    PagePlay(SceneOwner& page, Gestures& hand) : page_(page), hand_(hand) {}

    // The page's member `name`, or null (the fault is noted).
    [[nodiscard]] Node* member(const std::string& name);
    // The running page itself, as its class `T`, or null.
    template <class T>
    [[nodiscard]] T* pageAs() const {
        return dynamic_cast<T*>(&page_);
    }
    void tap(const std::string& name);
    // Drags member `name` from where it is to the centre of member `target`.
    void drag(const std::string& name, const std::string& target);
    // Touches the centre of member `touched` and moves the finger as far as
    // from the centre of member `moved` to that of member `target` (the page
    // picks up `moved` there).
    void dragPicked(const std::string& touched, const std::string& moved, const std::string& target);
    // Holds member `name`, pulls it `offset` design points away, holds it
    // there `holdSeconds` and lets go.
    void pull(const std::string& name, const Point& offset, float holdSeconds);
    // One stroke from `margin` design points left of member `name` into its
    // middle and out again.
    void strokeThrough(const std::string& name, float margin);
    void pause(float seconds) { hand_.pause(seconds); }
    // The curl of a turn forward: the corner dragged to the left.
    void curlForward();
    // The curl of a turn back: the left edge dragged to the right.
    void curlBack();
    // Moves in a curl's drag (the finger is half way after half of them).
    static constexpr int kCurlMoves = 12;

    [[nodiscard]] const std::string& getFault() const { return fault_; }

    // The centre of the node's bounding box on screen, in surface pixels.
    [[nodiscard]] static Point screenPointOf(Node* node);
    // A point of the design screen in surface pixels.
    [[nodiscard]] static Point pixelsOf(const Point& design);

private:
    // A point in the node's parent's space, in surface pixels.
    [[nodiscard]] static Point pixelsInParentOf(Node* node, const Point& local);
    [[nodiscard]] Node* namedNode(const std::string& name) const;

    SceneOwner& page_;
    Gestures& hand_;
    std::string fault_;
};

}  // namespace vesu::desktop
