#include "Classes/SafeArea.h"

#include <algorithm>
#include <cstring>

#include "Classes/VisibleRect.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

using vesu::Node;
using vesu::Point;
using vesu::Rect;
using vesu::Size;

namespace {

bool nameMatches(const char* pattern, const std::string& name) {
    const size_t length = std::strlen(pattern);
    if (length > 0 && pattern[length - 1] == '*') return name.compare(0, length - 1, pattern, length - 1) == 0;
    return name == pattern;
}

// Moves the node by `delta` of the root's space.
void moveBy(Node* node, Point delta) {
    Node* parent = node->getParent();
    if (!parent) {
        node->setPosition(node->getPosition() + delta);
        return;
    }
    const Point at = parent->convertToWorldSpace(node->getPosition());
    node->setPosition(parent->convertToNodeSpace(at + delta));
}

// Towards the nearer edge on one axis: the crop on the low side (below the
// middle of the design area) or minus the crop on the high side.
float towardsNearerEdge(float middle, float designLength, float visibleStart, float visibleLength) {
    const float cropLow = visibleStart, cropHigh = designLength - (visibleStart + visibleLength);
    return middle < designLength / 2 ? cropLow : -cropHigh;
}

// What brings [low, high] inside [start + margin, end - margin] (nothing when it is).
float intoRange(float low, float high, float start, float end) {
    const float margin = SafeArea::kMargin;
    if (low < start + margin) return start + margin - low;
    if (high > end - margin) return end - margin - high;
    return 0.0f;
}

void hold(Node* node, SafeArea::Hold how, const Rect& visible, const Size& design) {
    const Rect box = node->getBoundingBoxInWorld();
    switch (how) {
        case SafeArea::Hold::Edges:
            moveBy(node, Point(towardsNearerEdge(box.getMidX(), design.width, visible.origin.x, visible.size.width),
                               towardsNearerEdge(box.getMidY(), design.height, visible.origin.y,
                                                 visible.size.height)));
            break;
        case SafeArea::Hold::Inside:
            moveBy(node, Point(intoRange(box.getMinX(), box.getMaxX(), visible.getMinX(), visible.getMaxX()),
                               intoRange(box.getMinY(), box.getMaxY(), visible.getMinY(), visible.getMaxY())));
            break;
        case SafeArea::Hold::Top:
            moveBy(node, Point(0, visible.getMaxY() - design.height));
            break;
        case SafeArea::Hold::Column: {
            const float shrink = std::min(visible.size.width / design.width, visible.size.height / design.height);
            const Point designMiddle(design.width / 2, design.height / 2);
            const Point visibleMiddle(visible.getMidX(), visible.getMidY());
            const Point middle(box.getMidX(), box.getMidY());
            const Point wanted = visibleMiddle + (middle - designMiddle) * shrink;
            node->setScaleX(node->getScaleX() * shrink);
            node->setScaleY(node->getScaleY() * shrink);
            // The box shrinks about the node's anchor: move what is now its middle to the wanted place.
            const Rect shrunk = node->getBoundingBoxInWorld();
            moveBy(node, wanted - Point(shrunk.getMidX(), shrunk.getMidY()));
            break;
        }
    }
}

}  // namespace

const std::vector<SafeArea::Rule>& SafeArea::rules() {
    using H = Hold;
    static const std::vector<Rule> table = {
        // The page browser's home button slides in and out of its menu at the top.
        {"PageSelection", "homeMenu", H::Top},
        // The parents' page: its rate button sits under the settings, in the panel.
        {"PageParent", "rateButton", H::Inside},
        // The credits: one centred column of texts, links and buttons.
        {"Credit", "title", H::Column},
        {"Credit", "titleInd", H::Column},
        {"Credit", "about", H::Column},
        {"Credit", "aboutInd", H::Column},
        {"Credit", "kavroHomeButton", H::Column},
        {"Credit", "vesuHomeButton", H::Column},
        {"Credit", "websiteCaption", H::Column},
        {"Credit", "booksCaption", H::Column},
        {"Credit", "thanks", H::Column},
        {"Credit", "facebookButton", H::Column},
        {"Credit", "twitterButton", H::Column},
        // The cover's title, in either language.
        {"MainMenu", "titleEng", H::Edges},
        {"MainMenu", "titleInd", H::Edges},
        // The page texts and their panels.
        {"", "textPanel", H::Edges},
        {"", "bgNarration", H::Edges},
        {"", "storyText*", H::Edges},
        {"", "textE", H::Edges},
        {"", "textI", H::Edges},
        // The controls in the corners and along the edges.
        {"", "pageSelectionButton", H::Edges},
        {"", "prevButton", H::Edges},
        {"", "nextButton", H::Edges},
        {"", "playButton", H::Edges},
        {"", "englishButton", H::Edges},
        {"", "indonesianButton", H::Edges},
        {"", "pageParentButton", H::Edges},
        {"", "homeButton", H::Edges},
        {"", "creditButton", H::Edges},
        {"", "libraryButton", H::Edges},
        {"", "rateButton", H::Edges},
        {"", "btn_Back", H::Edges},
    };
    return table;
}

const SafeArea::Rule* SafeArea::ruleFor(const std::string& scene, const std::string& name) {
    if (name.empty()) return nullptr;
    for (const Rule& rule : rules())
        if ((*rule.scene == '\0' || scene == rule.scene) && nameMatches(rule.name, name)) return &rule;
    return nullptr;
}

void SafeArea::place(Node* root, const std::string& scene, const Rect& visible, const Size& design) {
    if (!root || !(visible.size.width > 0 && visible.size.height > 0)) return;
    if (visible.origin.x <= 0 && visible.origin.y <= 0 && visible.size.width >= design.width &&
        visible.size.height >= design.height)
        return;
    std::vector<Node*> open = {root};
    while (!open.empty()) {
        Node* node = open.back();
        open.pop_back();
        if (const Rule* rule = ruleFor(scene, node->getName())) {
            hold(node, rule->hold, visible, design);
            continue;  // what lies inside it moves with it
        }
        for (Node* child : node->getChildren()) open.push_back(child);
    }
}

void SafeArea::placeOnScreen(Node* root, const std::string& scene) {
    place(root, scene, VisibleRect::getVisibleRect(), vesu::Director::getInstance()->getWinSize());
}
