/*
 * Binds nodes to a scene class's members through its table and holds the references that let the
 * class keep plain pointers. assignMember() fills the slots first; onNodeLoaded() must follow,
 * since it reports required members still not stored before it runs onLoaded(). Selector lookups
 * go straight to the table.
 */
#include "engine/scenefile/SceneOwner.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneClass.h"

namespace vesu {

SceneOwner::~SceneOwner() {
    for (Node* node : held_)
        if (node) node->release();
}

void SceneOwner::onNodeLoaded(Node* root) {
    const SceneClassBase& table = ownerTable();
    for (size_t i = 0; i < table.members().size(); ++i) {
        const SceneClassBase::MemberInfo& info = table.members()[i];
        if (!info.required || table.isStored(*this, static_cast<int>(i))) continue;
        std::string message = "SCENE: class \"" + table.className() + "\" needs member \"" + info.name + "\" (" +
                              memberKindName(info.kind) + "), which its scene file lacks; it stays empty";
        VESU_ASSERT(false, message.c_str());
    }
    onLoaded(root);
}

void SceneOwner::onLoaded(Node*) {}

SelectorResolver::MenuHandler SceneOwner::resolveMenuSelector(const std::string& name) {
    return ownerTable().resolveMenu(*this, name);
}

SelectorResolver::TimelineHandler SceneOwner::resolveTimelineCallback(const std::string& name) {
    return ownerTable().resolveCallback(*this, name);
}

bool SceneOwner::assignMember(const std::string& name, Node* node) {
    const SceneClassBase& table = ownerTable();
    int index = table.indexOf(name);
    if (index < 0) return false;
    // Slots are made on the first bind, so until then getMember() finds none in range and returns
    // null.
    if (held_.size() < table.members().size()) held_.resize(table.members().size(), nullptr);
    // A known name returns true even when store() gives false; the slot then keeps its earlier
    // node.
    if (table.store(*this, index, node)) {
        Node*& slot = held_[static_cast<size_t>(index)];
        // Retaining before releasing keeps a node alive when it is bound again to its own slot.
        node->retain();
        if (slot) slot->release();
        slot = node;
    }
    return true;
}

Node* SceneOwner::getMember(const std::string& name) const {
    int index = ownerTable().indexOf(name);
    return index >= 0 && static_cast<size_t>(index) < held_.size() ? held_[static_cast<size_t>(index)] : nullptr;
}

}  // namespace vesu
