/*
 * Looks up what a scene owner class has declared: member indexes, selector handlers and the
 * summary for the scene-file checker. The tables are filled by SceneClass<Owner>; the code here
 * only reads them, and binds a stored call to one owner when a handler is asked for.
 */
#include "engine/scenefile/SceneClass.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace vesu {

const char* memberKindName(MemberKind kind) {
    switch (kind) {
        case MemberKind::Node: return "node";
        case MemberKind::Layer: return "layer";
        case MemberKind::ColorLayer: return "colorLayer";
        case MemberKind::Sprite: return "sprite";
        case MemberKind::Label: return "label";
        case MemberKind::Menu: return "menu";
        case MemberKind::MenuItemImage: return "menuItemImage";
        case MemberKind::Particles: return "particles";
        case MemberKind::SubFile: return "subFile";
    }
    return "node";
}

// The index also selects the entry in binders_, since addSlot() appends to both lists together.
// When a name is declared twice, the first one is found.
int SceneClassBase::indexOf(const std::string& member) const {
    for (size_t i = 0; i < infos_.size(); ++i)
        if (infos_[i].name == member) return static_cast<int>(i);
    return -1;
}

SelectorResolver::MenuHandler SceneClassBase::resolveMenu(SceneOwner& owner, const std::string& name) const {
    // The handler copies the stored call but holds the owner by reference, so it must not be run
    // after the owner is gone.
    for (const MenuCall& m : menuCalls_)
        if (m.name == name) return [&owner, call = m.call](Ref* sender) { call(owner, sender); };
    return {};
}

SelectorResolver::TimelineHandler SceneClassBase::resolveCallback(SceneOwner& owner, const std::string& name) const {
    for (const CallbackCall& c : callbackCalls_)
        if (c.name == name) return [&owner, call = c.call](Node* node) { call(owner, node); };
    return {};
}

Json::Value SceneClassBase::expectations() const {
    Json::Value owner(Json::objectValue);
    for (const MemberInfo& info : infos_)
        owner[info.required ? "members" : "optionalMembers"][info.name] = memberKindName(info.kind);
    // Each array comes into being with its first append, so a class without menu selectors has no
    // "menuSelectors" key at all, not an empty array.
    for (const std::string& name : menus_) owner["menuSelectors"].append(name);
    for (const std::string& name : callbacks_) owner["callbacks"].append(name);
    for (const std::string& name : timelines_) owner["timelines"].append(name);
    return owner;
}

void SceneClassBase::reportWrongKind(const std::string& className, const std::string& name, const Node* node,
                                     MemberKind wanted) {
    int status = 0;
    const char* mangled = typeid(*node).name();
    // __cxa_demangle returns malloc'd memory, hence std::free as the deleter. If it fails, the
    // message shows the mangled name.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string found = status == 0 && plain ? plain.get() : mangled;
    std::string message = "SCENE: member \"" + name + "\" of class \"" + className + "\" is a " + found +
                          ", not a " + memberKindName(wanted) + "; it stays empty";
    VESU_ASSERT(false, message.c_str());
}

}  // namespace vesu
