#include "desktop/PagePlay.h"

#include "Classes/VisibleRect.h"
#include "engine/director/Surface.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneOwner.h"

namespace vesu::desktop {

Node* PagePlay::member(const std::string& name) {
    Node* node = page_.getMember(name);
    if (!node && fault_.empty()) fault_ = "the page has no member '" + name + "' to play with";
    return node;
}

void PagePlay::tap(const std::string& name) {
    if (Node* node = member(name)) hand_.tapAt(screenPointOf(node));
}

void PagePlay::drag(const std::string& name, const std::string& target) {
    Node* from = member(name);
    Node* to = member(target);
    if (from && to) hand_.drag(screenPointOf(from), screenPointOf(to));
}

void PagePlay::curlForward() {
    float width = VisibleRect::size().width;
    hand_.drag(pixelsOf(Point(width - 30, 30)), pixelsOf(Point(width * 0.2f, 120)));
}

Point PagePlay::pixelsOf(const Point& design) { return Surface::shared().designToPixels().apply(design); }

Point PagePlay::screenPointOf(Node* node) {
    Rect box = node->getBoundingBox();
    Point centre(box.getMidX(), box.getMidY());
    return pixelsOf(node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre);
}

}  // namespace vesu::desktop
