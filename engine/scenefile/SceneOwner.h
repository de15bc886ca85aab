#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoadListener.h"
#include "engine/base/Log.h"
#include "engine/scenefile/SceneClass.h"
#include "engine/scenefile/SelectorResolver.h"

namespace vesu {

// The three owner roles a scene class plays for the scene-file reader (told
// when its file is loaded, resolving selectors, taking members), answered
// from the class's one table: Owner declares
//     static const vesu::SceneClass<Owner>& sceneClass();
// and overrides onLoaded() for its own preparations. Members are stored in
// the owner's plain pointer fields; the references they hold are kept here
// and released when the owner is destroyed. A required member the file left
// out is reported through the assertion log once the file is read.
// Engine thread only.
template <typename Owner>
class SceneOwner : public NodeLoadListener, public SelectorResolver, public MemberAssigner {
public:
    ~SceneOwner() override {
        for (Ref* node : held_)
            if (node) node->release();
    }

    void onNodeLoaded(Node* root) final {
        const SceneClass<Owner>& table = Owner::sceneClass();
        for (size_t i = 0; i < table.members().size(); ++i) {
            const auto& info = table.members()[i];
            if (info.required && !table.isStored(self(), static_cast<int>(i))) reportMissing(table, info.name);
        }
        onLoaded(root);
    }

    MenuHandler resolveMenuSelector(const std::string& name) override {
        return Owner::sceneClass().resolveMenu(self(), name);
    }
    TimelineHandler resolveTimelineCallback(const std::string& name) override {
        return Owner::sceneClass().resolveCallback(self(), name);
    }
    bool assignMember(const std::string& name, Node* node) override {
        const SceneClass<Owner>& table = Owner::sceneClass();
        int index = table.indexOf(name);
        if (index < 0) return false;
        if (held_.size() < table.members().size()) held_.resize(table.members().size(), nullptr);
        if (table.store(self(), index, node)) {
            node->retain();
            if (held_[static_cast<size_t>(index)]) held_[static_cast<size_t>(index)]->release();
            held_[static_cast<size_t>(index)] = node;
        }
        return true;
    }

protected:
    // The owner's own preparations once every member is bound.
    virtual void onLoaded(Node* root) { (void)root; }

private:
    Owner& self() { return static_cast<Owner&>(*this); }
    static void reportMissing(const SceneClassBase& table, const std::string& member) {
        std::string message = "SCENE: class \"" + table.className() + "\" needs member \"" + member +
                              "\" (" + memberKindName(table.members()[static_cast<size_t>(table.indexOf(member))].kind) +
                              "), which its scene file lacks; it stays empty";
        VESU_ASSERT(false, message.c_str());
    }

    std::vector<Ref*> held_;  // NOTE: one reference per bound member, by table index
};

}  // namespace vesu
