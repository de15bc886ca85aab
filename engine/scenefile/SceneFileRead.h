#pragma once

#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/Size.h"
#include "engine/scenefile/CustomProperty.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/TimelineTrack.h"

namespace vesu {

class MenuItem;
class Node;
class NodeDescription;
class NodeKind;
class TimelinePlayer;
struct Timeline;

// What a node's "corner" says its position is measured from: x from the left
// edge, the right edge (x = width - px) or the middle (x = width / 2 + px);
// y from the bottom or the top of the parent.
struct PositionReference {
    enum class X { Left, Right, Centre };
    X x = X::Left;
    bool fromTop = false;
};

// Reading one scene file (top level or sub-file) into nodes: builds the tree,
// then binds, resolves, builds the timelines and tells the listeners, as the
// SceneReader comment orders it. Used by SceneReader and the node kinds only.
// Engine thread only.
class SceneFileRead {
public:
    SceneFileRead(SceneReader& reader, SceneReader::Session& session, std::string label, Node* outerOwner,
                  Size reference);

    // The file's root (autoreleased) or null (logged).
    Node* build(const Json::Value& document);
    [[nodiscard]] TimelinePlayer* getPlayer() const { return player_; }

    // For the node kinds.
    [[nodiscard]] const std::string& label() const { return label_; }
    void logError(const std::string& place, const std::string& what) const;
    void addMenuSelector(MenuItem* item, const std::string& name, bool control, const std::string& place);
    Node* readSubFile(const std::string& name, const std::string& place);

private:
    struct Member {
        Node* owner;
        std::string name;
        Node* node;
        std::string place;
    };
    struct Selector {
        Node* owner;
        MenuItem* item;
        std::string name;
        bool control;
        std::string place;
    };
    struct Custom {
        Node* owner;
        Node* node;
        CustomProperty property;
        std::string place;
    };
    // Where a node's keyframes are, and how to turn its positions into the parent's space.
    struct Keyframed {
        Node* node;
        const Json::Value* keyframes;
        std::string place;
        Size parentSize;
        PositionReference reference;
    };

    Node* readNode(const Json::Value& json, const std::string& place, const Size& parentSize, Node* owner,
                   int depth);
    Node* makeNode(const NodeKind& kind, const NodeDescription& d, const std::string& className, Node* owner);
    bool takeNodeBudget(const std::string& place);
    void applyCommon(Node* node, const NodeDescription& d, bool isRoot, PositionReference& reference) const;
    void readChildren(Node* node, const NodeDescription& d, Node* owner, int depth);
    void recordBindings(Node* node, const NodeDescription& d, Node* owner);
    void readCustom(Node* node, const NodeDescription& d, Node* owner);

    void bindMembers();
    void offerCustomProperties();
    void resolveSelectors();
    void buildTimelines(const Json::Value& document);
    bool readTimeline(const Json::Value& json, const std::string& place, Timeline& out);
    void addTracks(std::vector<Timeline>& timelines);
    void readTrack(const Keyframed& keyframed, const std::string& property, const Json::Value& keys,
                   const std::string& place, Timeline& timeline);
    bool readKeyframe(const Json::Value& key, TimelineTrack::Property property, const Keyframed& keyframed,
                      double duration, TimelineTrack::Keyframe& frame, std::string& problem) const;
    void startAutoplay(const Json::Value& document);
    void tellListeners();
    [[nodiscard]] std::string ownerName(Node* owner) const;

    SceneReader& reader_;
    SceneReader::Session& session_;
    std::string label_;
    Node* outerOwner_;
    Size reference_;
    Node* root_ = nullptr;
    Node* fileOwner_ = nullptr;
    TimelinePlayer* player_ = nullptr;
    // The owner and parent size of the node being made (for sub-files).
    Node* currentOwner_ = nullptr;
    Size currentParentSize_;
    std::vector<Member> members_;
    std::vector<Selector> selectors_;
    std::vector<Custom> customs_;
    std::vector<Keyframed> keyframed_;
    // Custom-class nodes with their class names, in the order they are finished (innermost first).
    std::vector<std::pair<Node*, std::string>> customNodes_;
};

}  // namespace vesu
