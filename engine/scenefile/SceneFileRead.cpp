/*
 * Turns one parsed scene document into a node tree in two passes. The first walks the JSON from
 * "root" downwards, makes and configures the nodes, and only records their member, custom
 * property, selector and keyframe requests. The second, run by build() once the tree stands, works
 * those lists off in a fixed order: members, custom properties, selectors, timelines, autoplay,
 * placement, listeners. The node and keyframe budgets live in the session, which is passed on to
 * sub-file reads. Without a usable root build() gives null; later problems are logged with their
 * place and cost only the part concerned.
 */
#include "engine/scenefile/SceneFileRead.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/NamedValue.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/JsonField.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeDescription.h"
#include "engine/scenefile/NodeKind.h"
#include "engine/scenefile/NodeKindTable.h"
#include "engine/scenefile/NodeLoadListener.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/SceneDocument.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/scenefile/Timeline.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace vesu {

namespace {
// "root/children[2]" plus the member or node name, when there is one, to find it in the file.
std::string describedPlace(const std::string& place, const Json::Value& json) {
    // "member" wins over "name" when a node has both; with neither, the bare path is used.
    std::string member = stringField(json, "member");
    std::string name = member.empty() ? stringField(json, "name") : member;
    return name.empty() ? place : place + " (\"" + name + "\")";
}

bool referenceFromName(const std::string& name, PositionReference& out) {
    using X = PositionReference::X;
    static const NamedValue<PositionReference> kReferences[] = {
        {"bottomLeft", {X::Left, false}},     {"bottomRight", {X::Right, false}}, {"topLeft", {X::Left, true}},
        {"topRight", {X::Right, true}},       {"bottomCentre", {X::Centre, false}},
        {"topCentre", {X::Centre, true}}};
    return valueForName(kReferences, name, out);
}

// Converts a point measured from a corner into the parent's bottom-left space. In a 480 x 320
// parent, (10, 20) becomes (470, 300) from topRight and (250, 300) from topCentre; from bottomLeft
// it stays as it is.
Point fromReference(Point p, const Size& parent, const PositionReference& reference) {
    using X = PositionReference::X;
    float x = reference.x == X::Right ? parent.width - p.x : reference.x == X::Centre ? parent.width / 2 + p.x : p.x;
    return Point(x, reference.fromTop ? parent.height - p.y : p.y);
}
}  // namespace

// The reader and the session are held by reference, so both must outlive this object. A null
// outerOwner is allowed: requests with no class above them are then logged instead of bound.
SceneFileRead::SceneFileRead(SceneReader& reader, SceneReader::Session& session, std::string label,
                             Node* outerOwner, Size reference)
    : reader_(reader), session_(session), label_(std::move(label)), outerOwner_(outerOwner), reference_(reference) {}

void SceneFileRead::logError(const std::string& place, const std::string& what) const {
    // The texts go in as arguments, not as the format, so a percent sign in a scene file's name or
    // member is printed as it stands.
    Log::error("SCENE: %s: %s: %s", label_.c_str(), place.c_str(), what.c_str());
}

// Null comes back only from the checks up to the root node; after that the root is returned
// whatever fails. The recorded keyframes point into `document`, so it must stay alive and
// unchanged until this returns.
Node* SceneFileRead::build(const Json::Value& document) {
    const Json::Value* format = fieldOf(document, "format");
    // A file without "format" is accepted; one that has it must give exactly the supported whole
    // number.
    if (format && !(format->isInt() && format->asInt() == SceneDocument::kFormatVersion)) {
        logError("format", "this reader reads format 1 only; no root");
        return nullptr;
    }
    const Json::Value* rootJson = fieldOf(document, "root");
    if (!rootJson || !rootJson->isObject()) {
        logError("root", "missing: the file needs \"root\", an object describing the root node; no root");
        return nullptr;
    }
    // The reference size stands in for the root's parent size, so a root "position" with a
    // "corner" is measured against it.
    root_ = readNode(*rootJson, "root", reference_, outerOwner_, 0);
    if (!root_) {
        logError("root", "the root node could not be made; no root");
        return nullptr;
    }
    // A custom node is appended only after its children are read, so a root with a class can only
    // be the last entry. Looking at back() depends on that order.
    bool rootHasClass = !customNodes_.empty() && customNodes_.back().first == root_;
    // Timeline callbacks are resolved against this owner: the root if it has a class of its own,
    // otherwise whoever owns the file from outside.
    fileOwner_ = rootHasClass ? root_ : outerOwner_;
    // Made even when the file has no timelines, because buildTimelines() and startAutoplay() use
    // player_ without a null check.
    player_ = TimelinePlayer::create(root_);
    root_->setUserObject(player_);

    // The tree is complete from here on, so an owner is handed nodes that already have their
    // children and properties. Timelines must be built before autoplay looks one up by name.
    bindMembers();
    offerCustomProperties();
    resolveSelectors();
    buildTimelines(document);
    startAutoplay(document);
    // The stack holds one entry only while the outermost file is read, so the root of a nested
    // sub-file is not placed on its own.
    if (session_.fileStack.size() == 1 && reader_.placement_) reader_.placement_(root_);
    // Last on purpose: a listener finds its members bound, its selectors resolved and the root
    // placed.
    tellListeners();
    return root_;
}

// The count belongs to the session, so nodes of nested files draw on the same budget. The logged
// flag is there too, so running out gives one message instead of one for each remaining node.
bool SceneFileRead::takeNodeBudget(const std::string& place) {
    if (session_.nodesLeft > 0) {
        --session_.nodesLeft;
        return true;
    }
    if (!session_.nodeLimitLogged) {
        logError(place, "more than " + std::to_string(SceneReader::kMaxNodes) +
                            " nodes in one read; this node and the rest are skipped");
        session_.nodeLimitLogged = true;
    }
    return false;
}

// Makes one node and, through readChildren(), everything below it. Null means the node was
// skipped, and its children are then never looked at. `owner` is the nearest node with a class
// above this one, or the file's outer owner.
Node* SceneFileRead::readNode(const Json::Value& json, const std::string& rawPlace, const Size& parentSize,
                              Node* owner, int depth) {
    std::string place = describedPlace(rawPlace, json);
    if (!json.isObject()) {
        logError(place, "a node must be an object; skipped");
        return nullptr;
    }
    // Checked before the budget is touched, so a node refused for its depth does not use up a
    // place. The root is depth 0, so a node at exactly kMaxTreeDepth is still read.
    if (depth > SceneReader::kMaxTreeDepth) {
        logError(place, "nodes nest deeper than " + std::to_string(SceneReader::kMaxTreeDepth) +
                            " levels; this node and its children are skipped");
        return nullptr;
    }
    // From here the place is spent even if the node then turns out to have no kind or an unknown
    // one, so junk entries count towards the limit as well.
    if (!takeNodeBudget(place)) return nullptr;
    NodeDescription d(json, place, *this, parentSize);
    std::string kindName;
    if (!d.readString("kind", kindName)) {
        logError(place, "\"kind\" missing; node skipped");
        return nullptr;
    }
    const NodeKind* kind = NodeKindTable::shared().find(kindName);
    if (!kind) {
        logError(place, "unknown kind \"" + kindName + "\"; node skipped");
        return nullptr;
    }
    std::string className;
    d.readString("class", className);
    Node* node = makeNode(*kind, d, className, owner);
    if (!node) return nullptr;
    PositionReference reference;
    // Has to run before readChildren(): a selector added while the kind is applied is recorded for
    // currentOwner_, which making a child overwrites.
    kind->apply(node, d);
    // Runs after the kind's own fields, so "size", "scale" and the other common fields have the
    // last word. It also fills `reference`, which the keyframes recorded below need.
    applyCommon(node, d, depth == 0, reference);
    // A sub-file node never counts as custom here, since its class comes from its own file. A
    // class without a registered loader still counts, so requests from below go to this node and
    // are reported under that class name if it cannot take them.
    bool isCustom = !className.empty() && std::string(kind->name()) != "subFile";
    // Recorded for the owner above, not for this node: a custom node's own "member" is a member of
    // the class that encloses it.
    recordBindings(node, d, owner);
    // Only noted for now, because timelines are read after the whole tree. Parent size and corner
    // are kept along with it so that position keyframes convert just as the static position did.
    if (const Json::Value* keyframes = d.field("keyframes"))
        keyframed_.push_back({node, keyframes, place, parentSize, reference});
    readChildren(node, d, isCustom ? node : owner, depth);
    // After the children, which gives the innermost-first order that build() and tellListeners()
    // count on.
    if (isCustom) customNodes_.emplace_back(node, className);
    return node;
}

Node* SceneFileRead::makeNode(const NodeKind& kind, const NodeDescription& d, const std::string& className,
                              Node* owner) {
    // addMenuSelector() and readSubFile() take no owner or parent size, so they read these two.
    // They must be set before the kind or a loader runs, and hold until the next node is made.
    currentOwner_ = owner;
    currentParentSize_ = d.parentSize();
    bool subFile = std::string(kind.name()) == "subFile";
    if (className.empty() || subFile) {
        if (subFile && !className.empty())
            d.error("a sub-file node takes its class from its own file; \"class\" ignored");
        return kind.create(d);
    }
    // A class with no loader still gives a node, of the plain kind, so its part of the scene stays
    // visible. A loader that returns null or the wrong type costs the node and its children.
    NodeLoader* loader = reader_.library_->getLoader(className);
    if (!loader) {
        d.error("no loader registered for class \"%s\"; made as a plain %s", className.c_str(), kind.name());
        return kind.create(d);
    }
    Node* node = loader->createNode(nullptr, &reader_);
    if (!node) {
        d.error("the loader of class \"%s\" made no node; node skipped", className.c_str());
        return nullptr;
    }
    // The kind is applied to this node next, so a node of another type has to be turned away here.
    if (!kind.matches(node)) {
        d.error("the loader of class \"%s\" made a node that is not a %s; node skipped", className.c_str(),
                kind.name());
        return nullptr;
    }
    return node;
}

void SceneFileRead::applyCommon(Node* node, const NodeDescription& d, bool isRoot,
                                PositionReference& reference) const {
    const double limit = NodeDescription::kMaxLength;
    std::string text;
    if (d.readString("name", text)) node->setName(text);
    Size size;
    // Only the root of the outermost file falls back to the reference size; other nodes without
    // "size" keep what their creation and kind gave them. Children are measured against this size,
    // so it is set before they are read.
    if (d.readSize("size", size)) node->setContentSize(size);
    else if (isRoot && session_.fileStack.size() == 1) node->setContentSize(reference_);  // fills the screen
    Point point;
    if (d.readPoint("anchor", point, 1000)) node->setAnchorPoint(point);
    // Must come before "position", which is converted with this reference. The caller also keeps
    // it for the keyframes.
    if (d.readString("corner", text) && !referenceFromName(text, reference))
        d.error("\"corner\" must be bottomLeft, bottomRight, topLeft, topRight, bottomCentre or topCentre, "
                "not \"%s\"; bottomLeft used",
                text.c_str());
    if (d.readPoint("position", point)) node->setPosition(fromReference(point, d.parentSize(), reference));
    float number = 0;
    // Two forms: "scale": [2, 0.5] sets the axes separately, "scale": 2 sets both.
    const Json::Value* scale = d.field("scale");
    if (scale && scale->isArray()) {
        if (d.readPoint("scale", point, limit)) {
            node->setScaleX(point.x);
            node->setScaleY(point.y);
        }
    } else if (d.readNumber("scale", number, -limit, limit)) {
        node->setScale(number);
    }
    if (d.readNumber("rotation", number, -limit, limit)) node->setRotation(number);
    int whole = 0;
    // The 0 to 255 range is what makes the narrowing cast lossless.
    if (d.readInt("opacity", whole, 0, 255)) node->setOpacity(uint8_t(whole));
    Color3B color;
    if (d.readColor("color", color)) node->setColor(color);
    bool flag = true;
    if (d.readBool("visible", flag)) node->setVisible(flag);
    if (d.readInt("tag", whole, INT_MIN + 1, INT_MAX)) node->setTag(whole);
    if (d.readInt("z", whole, -1000000, 1000000)) node->setZOrder(whole);
}

void SceneFileRead::readChildren(Node* node, const NodeDescription& d, Node* owner, int depth) {
    const Json::Value* children = d.field("children");
    if (!children) return;
    if (!children->isArray()) {
        d.error("\"children\" must be an array; no children read");
        return;
    }
    // Counts entries of the array, not nodes made, so after a skipped child the logged index still
    // matches the file.
    Json::ArrayIndex i = 0;
    for (auto it = children->begin(), end = children->end(); it != end; ++it, ++i) {
        std::string place = d.place() + "/children[" + std::to_string(i) + "]";
        // The parent's size is asked for after applyCommon() has set it, so a child's "corner" is
        // measured from the final edges.
        Node* child = readNode(*it, place, node->getContentSize(), owner, depth + 1);
        // Z order and tag were already set on the child by applyCommon(); handing them over keeps
        // addChild() from being given other values.
        if (child) node->addChild(child, child->getZOrder(), child->getTag());
    }
}

void SceneFileRead::recordBindings(Node* node, const NodeDescription& d, Node* owner) {
    std::string member;
    // The node is not bound yet, as the owner's own children are still being read; bindMembers()
    // does it later.
    if (d.readString("member", member) && !member.empty()) members_.push_back({owner, member, node, d.place()});
    readCustom(node, d, owner);
}

void SceneFileRead::readCustom(Node* node, const NodeDescription& d, Node* owner) {
    const Json::Value* custom = d.field("custom");
    if (!custom) return;
    if (!custom->isObject()) {
        d.error("\"custom\" must be an object of name: value; ignored");
        return;
    }
    // jsoncpp keeps object members sorted by name, so properties are offered in that order and not
    // as written.
    for (const std::string& name : custom->getMemberNames()) {
        const Json::Value& value = (*custom)[name];
        CustomProperty property;
        property.name = name;
        // The first matching type wins. jsoncpp's isInt() also accepts a whole-valued real, so 2.0
        // arrives as Int 2; 3000000000 does not fit an int and arrives as Float. The bound stays
        // below the largest float, which keeps the cast defined.
        if (value.isBool()) {
            property.type = CustomProperty::Type::Bool;
            property.boolValue = value.asBool();
        } else if (value.isInt()) {
            property.type = CustomProperty::Type::Int;
            property.intValue = value.asInt();
        } else if (value.isDouble() && std::fabs(value.asDouble()) <= 3.0e38) {
            property.type = CustomProperty::Type::Float;
            property.floatValue = float(value.asDouble());
        } else if (value.isString()) {
            property.type = CustomProperty::Type::String;
            property.stringValue = value.asString();
        } else {
            d.error("custom property \"%s\" must be a bool, number or string; ignored", name.c_str());
            continue;
        }
        customs_.push_back({owner, node, property, d.place()});
    }
}

void SceneFileRead::addMenuSelector(MenuItem* item, const std::string& name, bool control, const std::string& place) {
    // Called while a node is being made or applied, when currentOwner_ is that node's owner.
    // Nothing is resolved before resolveSelectors().
    selectors_.push_back({currentOwner_, item, name, control, place});
}

Node* SceneFileRead::readSubFile(const std::string& name, const std::string& place) {
    // Passes the same session on, so limits and the file stack run across nested files.
    return reader_.readSubFile(session_, name, currentOwner_, currentParentSize_, label_, place);
}

// Knows only this file's custom nodes; an owner from an enclosing file comes out as "the owner".
std::string SceneFileRead::ownerName(Node* owner) const {
    for (const auto& entry : customNodes_)
        if (entry.first == owner) return "class \"" + entry.second + "\"";
    return "the owner";
}

void SceneFileRead::bindMembers() {
    for (const Member& member : members_) {
        // The cast of a null owner is simply null, so the missing owner is tested first to get its
        // own message.
        auto* assigner = dynamic_cast<MemberAssigner*>(member.owner);
        if (!member.owner) {
            logError(member.place, "member \"" + member.name + "\" has no owner (no class above it); not bound");
        } else if (!assigner) {
            logError(member.place, "member \"" + member.name + "\": " + ownerName(member.owner) +
                                       " binds no members; not bound");
        } else if (!assigner->assignMember(member.name, member.node)) {
            logError(member.place, "member \"" + member.name + "\" is not known to " + ownerName(member.owner) +
                                       "; not bound");
        }
    }
}

void SceneFileRead::offerCustomProperties() {
    for (const Custom& custom : customs_) {
        auto* assigner = dynamic_cast<MemberAssigner*>(custom.owner);
        // One message covers three cases: no owner, an owner that takes no properties, and an
        // owner that refuses this one.
        if (!assigner || !assigner->assignCustomProperty(custom.node, custom.property))
            logError(custom.place, "custom property \"" + custom.property.name + "\" not taken by " +
                                       (custom.owner ? ownerName(custom.owner) : std::string("anyone")) +
                                       "; ignored");
    }
}

void SceneFileRead::resolveSelectors() {
    for (const Selector& selector : selectors_) {
        // With no owner, or one that resolves nothing, the handler stays empty and is reported
        // just like a refusal.
        auto* resolver = dynamic_cast<SelectorResolver*>(selector.owner);
        SelectorResolver::MenuHandler handler;
        if (resolver)
            handler = selector.control ? resolver->resolveControlSelector(selector.name)
                                       : resolver->resolveMenuSelector(selector.name);
        if (!handler) {
            logError(selector.place, std::string(selector.control ? "control" : "menu") + " selector \"" +
                                         selector.name + "\" refused by " +
                                         (selector.owner ? ownerName(selector.owner) : std::string("no owner")) +
                                         "; the item does nothing");
            continue;
        }
        selector.item->setCallback(std::move(handler));
    }
}

void SceneFileRead::buildTimelines(const Json::Value& document) {
    // The list is optional. When it is missing or malformed addTracks() still runs on an empty
    // vector, so keyframes that name a timeline are reported instead of vanishing.
    const Json::Value* timelines = fieldOf(document, "timelines");
    if (timelines && !timelines->isArray()) {
        logError("timelines", "must be an array; no timelines");
        timelines = nullptr;
    }
    std::vector<Timeline> built;
    for (Json::ArrayIndex i = 0; timelines && i < timelines->size(); ++i) {
        Timeline timeline;
        if (readTimeline((*timelines)[i], "timelines[" + std::to_string(i) + "]", timeline))
            built.push_back(std::move(timeline));
    }
    // Tracks must be added while the timelines are still here, because the loop below moves them
    // into the player.
    addTracks(built);
    for (Timeline& timeline : built) player_->addTimeline(std::move(timeline));
}

// False means the timeline is left out altogether; bad callbacks only cost themselves. Tracks are
// not read here, since they are written on the nodes and added by addTracks().
bool SceneFileRead::readTimeline(const Json::Value& json, const std::string& place, Timeline& out) {
    NodeDescription d(json, place, *this, Size());
    if (!json.isObject()) {
        logError(place, "a timeline must be an object; skipped");
        return false;
    }
    if (!d.readString("name", out.name) || out.name.empty()) {
        logError(place, "a timeline needs a \"name\"; skipped");
        return false;
    }
    std::string named = place + " \"" + out.name + "\"";
    float duration = 0;
    if (!d.has("duration") || !d.readNumber("duration", duration, 0, SceneReader::kMaxTimelineSeconds)) {
        logError(named, "\"duration\" must be seconds from 0 to " +
                            std::to_string(int(SceneReader::kMaxTimelineSeconds)) + "; timeline skipped");
        return false;
    }
    // Kept as written (not through the float), so a keyframe or callback at exactly the end is within it.
    out.duration = json["duration"].asDouble();
    d.readString("next", out.next);
    const Json::Value* callbacks = fieldOf(json, "callbacks");
    if (callbacks && !callbacks->isArray()) {
        logError(named, "\"callbacks\" must be an array; no callbacks");
        callbacks = nullptr;
    }
    // Callbacks go to the file's owner, whereas a menu selector goes to the nearest class above
    // its item.
    auto* resolver = dynamic_cast<SelectorResolver*>(fileOwner_);
    for (Json::ArrayIndex i = 0; callbacks && i < callbacks->size(); ++i) {
        std::string cbPlace = named + " callbacks[" + std::to_string(i) + "]";
        NodeDescription c((*callbacks)[i], cbPlace, *this, Size());
        Timeline::Callback callback;
        float time = 0;
        if (!c.readString("selector", callback.selector) || callback.selector.empty() ||
            !c.readNumber("time", time, 0, out.duration)) {
            logError(cbPlace, "a callback needs \"selector\" and \"time\" within the timeline; skipped");
            continue;
        }
        callback.time = (*callbacks)[i]["time"].asDouble();  // as written, like the duration
        if (resolver) callback.handler = resolver->resolveTimelineCallback(callback.selector);
        if (!callback.handler)
            logError(cbPlace, "timeline callback \"" + callback.selector + "\" refused by " +
                                  (fileOwner_ ? ownerName(fileOwner_) : std::string("no owner")) +
                                  "; the keyframe does nothing");
        // A refused callback is kept as well, so a timeline can hold callbacks whose handler is
        // empty.
        out.callbacks.push_back(std::move(callback));
    }
    // Stable, so callbacks at the same time keep the order of the file.
    std::stable_sort(out.callbacks.begin(), out.callbacks.end(),
                     [](const Timeline::Callback& a, const Timeline::Callback& b) { return a.time < b.time; });
    return true;
}

// Each keyframed node's "keyframes" is {timeline: {property: [keyframes]}}.
void SceneFileRead::addTracks(std::vector<Timeline>& timelines) {
    for (const Keyframed& keyframed : keyframed_) {
        if (!keyframed.keyframes->isObject()) {
            logError(keyframed.place, "\"keyframes\" must be an object of timeline: properties; ignored");
            continue;
        }
        for (auto it = keyframed.keyframes->begin(), end = keyframed.keyframes->end(); it != end; ++it) {
            std::string name = it.name();
            // Matched by name; if two timelines share one, the first takes the tracks.
            auto timeline = std::find_if(timelines.begin(), timelines.end(),
                                         [&](const Timeline& t) { return t.name == name; });
            std::string place = keyframed.place + " keyframes \"" + name + "\"";
            if (timeline == timelines.end()) {
                logError(place, "names a timeline the file does not declare; ignored");
                continue;
            }
            if (!it->isObject()) {
                logError(place, "must be an object of property: keyframes; ignored");
                continue;
            }
            for (auto property = it->begin(), last = it->end(); property != last; ++property)
                readTrack(keyframed, property.name(), *property, place, *timeline);
        }
    }
}

void SceneFileRead::readTrack(const Keyframed& keyframed, const std::string& propertyName, const Json::Value& keys,
                              const std::string& place, Timeline& timeline) {
    TimelineTrack::Property property;
    // `property` has no value until this succeeds, so nothing may use it before.
    if (!TimelineTrack::propertyFromName(propertyName, property)) {
        logError(place + " " + propertyName, "unknown property; track ignored");
        return;
    }
    if (!keys.isArray()) {
        logError(place + " " + propertyName, "must be an array of keyframes; track ignored");
        return;
    }
    TimelineTrack track(keyframed.node, property, keyframed.node != root_);
    std::vector<TimelineTrack::Keyframe> frames;
    frames.reserve(keys.size());
    // Iterators: indexing a JSON array is a tree lookup each time; and end(),
    // a call into jsoncpp too, is taken once (as in every loop here).
    Json::ArrayIndex i = 0;
    for (auto key = keys.begin(), end = keys.end(); key != end; ++key, ++i) {
        auto keyPlace = [&] { return place + " " + propertyName + "[" + std::to_string(i) + "]"; };
        // The budget is shared by the whole session. Keyframes read before it ran out still form a
        // track, and a keyframe that is skipped costs nothing.
        if (session_.keyframesLeft <= 0) {
            if (!session_.keyframeLimitLogged)
                logError(keyPlace(), "more than " + std::to_string(SceneReader::kMaxKeyframes) +
                                         " keyframes in one read; the rest are skipped");
            session_.keyframeLimitLogged = true;
            break;
        }
        TimelineTrack::Keyframe frame;
        std::string problem;
        bool kept = readKeyframe(*key, property, keyframed, timeline.duration, frame, problem);
        // Logged apart from `kept`, because a usable keyframe can carry a note too, for example
        // about an unknown easing.
        if (!problem.empty()) logError(keyPlace(), problem);
        if (!kept) continue;
        --session_.keyframesLeft;
        frames.push_back(frame);
    }
    // Keyframes may be written in any order and are added by time. Those with equal times keep the
    // file's order.
    std::stable_sort(frames.begin(), frames.end(),
                     [](const TimelineTrack::Keyframe& a, const TimelineTrack::Keyframe& b) { return a.time < b.time; });
    for (const auto& frame : frames) track.addKeyframe(frame);
    // A track with no usable keyframe is dropped.
    if (!frames.empty()) timeline.tracks.push_back(std::move(track));
}

// A keyframe is {"time": t, "value": v, "easing": "in", "rate": 2} or, compactly, [t, v, "in", 2]
// (easing and rate optional in both).
// False when the keyframe is unusable; `problem` then says why, or notes what was assumed.
bool SceneFileRead::readKeyframe(const Json::Value& key, TimelineTrack::Property property, const Keyframed& keyframed,
                                 double duration, TimelineTrack::Keyframe& frame, std::string& problem) const {
    // A null value stands for whatever is not given, so both forms share the checks below. A
    // missing member of a const object reads as null too.
    static const Json::Value kAbsent;
    const Json::Value *time = &kAbsent, *value = &kAbsent, *easing = &kAbsent, *rate = &kAbsent;
    if (key.isObject()) {
        time = &key["time"];
        value = &key["value"];
        easing = &key["easing"];
        rate = &key["rate"];
    } else if (key.isArray()) {  // counted while walked: size() is one more call into the tree
        const Json::Value* items[4];
        int n = 0;
        // Items fill the slots in order: [0.5, 90, "in"] gives time, value and easing and leaves
        // rate absent. With one item, or more than four, nothing is taken and the time check below
        // refuses the keyframe.
        for (const Json::Value& item : key) {
            if (n == 4) {
                n = 0;  // too long: nothing of it is taken
                break;
            }
            items[n++] = &item;
        }
        const Json::Value** slots[] = {&time, &value, &easing, &rate};
        for (int i = 0; n >= 2 && i < n; ++i) *slots[i] = items[i];
    }
    // Anything but a number becomes -1 and fails the range test. The negated form refuses NaN as
    // well.
    double seconds = time->isNumeric() ? time->asDouble() : -1.0;
    if (!(seconds >= 0 && seconds <= duration)) {
        problem = "a keyframe needs \"time\" within the timeline's duration; skipped";
        return false;
    }
    frame.time = seconds;
    int count = TimelineTrack::valueCount(property);
    const double limit = NodeDescription::kMaxLength;
    bool valid = false;
    // Visibility travels as 1 or 0 in the first value, and must be a JSON bool: a plain 1 is
    // refused.
    if (property == TimelineTrack::Property::Visible) {
        valid = value->isBool();
        frame.value[0] = valid && value->asBool() ? 1.0f : 0.0f;
    } else if (property == TimelineTrack::Property::Scale && value->isNumeric()) {
        valid = NodeDescription::numbersOf(*value, 1, limit, frame.value.data());
        frame.value[1] = frame.value[0];
    } else {
        valid = NodeDescription::numbersOf(*value, count, limit, frame.value.data());
    }
    if (!valid) {
        problem = "\"value\" does not fit the property; keyframe skipped";
        return false;
    }
    // Written from the node's corner like its "position", so it gets the same conversion;
    // otherwise a node in topRight would jump as soon as the track ran.
    if (property == TimelineTrack::Property::Position) {
        Point p = fromReference(Point(frame.value[0], frame.value[1]), keyframed.parentSize, keyframed.reference);
        frame.value[0] = p.x;
        frame.value[1] = p.y;
    }
    if (!easing->isNull()) {
        std::string name = easing->isString() ? easing->asString() : "";
        if (!KeyframeEasing::curveFromName(name, frame.easing.curve))
            problem = "unknown easing \"" + name + "\"; linear used";
    }
    // Taken after the curve is known, because the default depends on it. A "rate" in range
    // replaces it; one out of range leaves it and only sets the note.
    frame.easing.parameter = KeyframeEasing::defaultParameter(frame.easing.curve);
    if (!rate->isNull()) {
        double r = rate->isNumeric() ? rate->asDouble() : 0;
        if (r >= 0.01 && r <= 100)
            frame.easing.parameter = float(r);
        else
            problem = "\"rate\" must be a number from 0.01 to 100; the curve's own used";
    }
    return true;
}

void SceneFileRead::startAutoplay(const Json::Value& document) {
    const Json::Value* autoplay = fieldOf(document, "autoplay");
    if (!autoplay) return;
    // Needs the timelines to be in the player already. One that was skipped for an error cannot be
    // found here, so nothing plays.
    if (!autoplay->isString() || !player_->hasTimeline(autoplay->asString())) {
        logError("autoplay", "must name one of the file's timelines; nothing plays");
        return;
    }
    player_->setAutoplayTimeline(autoplay->asString());
    player_->runTimeline(autoplay->asString());
}

void SceneFileRead::tellListeners() {
    // Inner nodes are told before the ones around them, a root with a class last. Each is given
    // this file's root.
    for (const auto& entry : customNodes_)
        if (auto* listener = dynamic_cast<NodeLoadListener*>(entry.first)) listener->onNodeLoaded(root_);
}

}  // namespace vesu
