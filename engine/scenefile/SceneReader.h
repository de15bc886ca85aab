#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <json/value.h>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace vesu {

class Node;
class NodeLoaderLibrary;
class TimelinePlayer;

// Reads scene files ("<name>.scene.json", found through FileUtils) into node
// trees. The format is described in docs/scene-files.md.
//
// Custom-class nodes ("class") are made by the loader registered under that
// class name in the reader's loader library. The owner of a node is the
// nearest custom-class node above it (for the nodes of a sub-file without a
// class of its own, the owner of the sub-file node). Owners play the roles of
// MemberAssigner, SelectorResolver and NodeLoadListener when they implement
// them. After the whole tree is built, in this order: members are bound,
// custom properties offered, menu selectors resolved, the timelines built with
// their callbacks resolved, the autoplay timeline started, and every
// custom-class node that is a NodeLoadListener told, innermost first.
//
// Bad input never crashes: a broken file gives a null root, a broken node is
// skipped, a broken field is ignored, each with one log line
// "SCENE: <file>: <place>: <what>".
// Engine thread only.
class SceneReader : public Ref {
public:
    // Limits of one read, sub-files included.
    static constexpr int kMaxNodes = 10000;
    static constexpr int kMaxKeyframes = 100000;
    static constexpr int kMaxTreeDepth = 64;
    static constexpr int kMaxSubFileDepth = 8;
    static constexpr double kMaxTimelineSeconds = 3600.0;

    // Autoreleased. A null library is taken as an empty one.
    static SceneReader* create(NodeLoaderLibrary* library);
    SceneReader() = default;
    bool init(NodeLoaderLibrary* library);
    ~SceneReader() override;

    // Reads the scene file of that name (the name may include folders; the
    // reader adds the extension). Returns the root node, autoreleased and not
    // retained (the caller adds it to a scene), or null when the file is
    // missing, empty, not JSON, or its root cannot be made (logged).
    Node* readNodeGraphFromFile(const std::string& name);
    // The same for text in memory; `label` names it in log lines. Sub-files are
    // still read from files.
    Node* readNodeGraphFromString(const std::string& text, const std::string& label);

    // The timeline player of the last file read (its root's user object), or
    // null when the last read failed. NOTE: not retained; it lives as long as that root.
    [[nodiscard]] TimelinePlayer* getTimelinePlayer() const { return player_; }
    [[nodiscard]] NodeLoaderLibrary* getLoaderLibrary() const { return library_; }

    // Called with the root of each file read on its own (not of its
    // sub-files) once its tree is built, bound and its timelines started, and
    // before its owners are told it has loaded: a place for the caller to
    // move nodes (for the screen's shape) before the owners read them.
    using Placement = std::function<void(Node* root)>;
    void setPlacement(Placement placement) { placement_ = std::move(placement); }

private:
    friend class SceneFileRead;

    // State shared by a file and its sub-files during one read.
    struct Session {
        int nodesLeft = kMaxNodes;
        int keyframesLeft = kMaxKeyframes;
        bool nodeLimitLogged = false;
        bool keyframeLimitLogged = false;
        std::vector<std::string> fileStack;
        std::unordered_map<std::string, std::shared_ptr<const Json::Value>> documents;
    };

    Node* readTopLevel(const std::string& label, const Json::Value* document, const std::string& error,
                       Session& session);
    // A sub-file's root, or null (logged against `fromLabel` and `place`).
    Node* readSubFile(Session& session, const std::string& name, Node* outerOwner, const Size& reference,
                      const std::string& fromLabel, const std::string& place);
    // The parsed file from the session's cache or from disk; null with `error` set.
    const Json::Value* loadDocument(Session& session, const std::string& fileName, std::string& error);

    NodeLoaderLibrary* library_ = nullptr;  // retained
    TimelinePlayer* player_ = nullptr;      // NOTE: not retained
    Placement placement_;
};

}  // namespace vesu
