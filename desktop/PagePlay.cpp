/*
 * Turns names of things on the page into finger gestures in surface pixels. Each gesture looks up
 * its nodes through member(), takes their places on screen at that moment and hands the path to
 * hand_. When a lookup fails the gesture is dropped and the fault is left for the caller to read
 * afterwards.
 */
#include "desktop/PagePlay.h"

#include <vector>

#include "Classes/VisibleRect.h"
#include "engine/director/Surface.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneOwner.h"

namespace vesu::desktop {

Node* PagePlay::member(const std::string& name) {
    Node* node = page_.getMember(name);
    if (!node) node = namedNode(name);
    // The first fault is kept, so later misses do not hide it.
    if (!node && fault_.empty()) fault_ = "the page has no member '" + name + "' to play with";
    return node;
}

void PagePlay::tap(const std::string& name) {
    if (Node* node = member(name)) hand_.tapAt(screenPointOf(node));
}

void PagePlay::drag(const std::string& name, const std::string& target) { dragPicked(name, name, target); }

void PagePlay::dragPicked(const std::string& touched, const std::string& moved, const std::string& target) {
    Node* finger = member(touched);
    Node* from = member(moved);
    Node* to = member(target);
    if (!finger || !from || !to) return;
    // With the finger at (100, 100), the moved piece at (120, 90) and the target at (300, 200),
    // the finger ends at (280, 210).
    Point start = screenPointOf(finger);
    hand_.drag(start, start + (screenPointOf(to) - screenPointOf(from)));
}

void PagePlay::pull(const std::string& name, const Point& offset, float holdSeconds) {
    Node* node = member(name);
    if (!node) return;
    Rect box = node->getBoundingBox();
    // The offset is added in the parent's space, so a scaled parent scales the pull too.
    Point away = pixelsInParentOf(node, Point(box.getMidX() + offset.x, box.getMidY() + offset.y));
    hand_.trace({screenPointOf(node), away}, 6, holdSeconds);
}

void PagePlay::strokeThrough(const std::string& name, float margin) {
    Node* node = member(name);
    if (!node) return;
    Rect box = node->getBoundingBox();
    Point outside = pixelsInParentOf(node, Point(box.getMinX() - margin, box.getMidY()));
    hand_.trace({outside, screenPointOf(node), outside}, 3);
}

void PagePlay::curlForward() {
    const vesu::Rect visible = VisibleRect::getVisibleRect();
    const Point corner(visible.getMaxX(), visible.getMinY());
    // On a visible area 1000 wide starting at 0, the finger goes from x 970 to x 200 and rises
    // from 30 to 120 above the bottom. ReadThrough finds the middle of the curl by counting the
    // steps left against kCurlMoves, so both curls must pass it.
    hand_.drag(pixelsOf(corner + Point(-30, 30)), pixelsOf(corner + Point(-visible.size.width * 0.8f, 120)), kCurlMoves);
}

void PagePlay::curlBack() {
    const vesu::Rect visible = VisibleRect::getVisibleRect();
    const float middle = visible.getMidY();
    hand_.drag(pixelsOf(Point(visible.getMinX() + 10, middle)),
               pixelsOf(Point(visible.getMinX() + visible.size.width * 0.6f, middle)), kCurlMoves);
}

Point PagePlay::pixelsOf(const Point& design) { return Surface::shared().designToPixels().apply(design); }

Point PagePlay::screenPointOf(Node* node) {
    Rect box = node->getBoundingBox();
    return pixelsInParentOf(node, Point(box.getMidX(), box.getMidY()));
}

Point PagePlay::pixelsInParentOf(Node* node, const Point& local) {
    // A bounding box is in the parent's space; a node without a parent is taken to be in world
    // space already.
    return pixelsOf(node->getParent() ? node->getParent()->convertToWorldSpace(local) : local);
}

Node* PagePlay::namedNode(const std::string& name) const {
    auto* root = dynamic_cast<Node*>(&page_);
    std::vector<Node*> open;
    if (root) open.push_back(root);
    // Depth first from the page itself, last child first: of two nodes with the same name under
    // different children, the one under the later child is found.
    while (!open.empty()) {
        Node* node = open.back();
        open.pop_back();
        if (node->getName() == name) return node;
        for (Node* child : node->getChildren()) open.push_back(child);
    }
    return nullptr;
}

}  // namespace vesu::desktop
