#pragma once

#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/scenefile/MemberKind.h"
#include "engine/scenefile/SelectorResolver.h"

namespace vesu {

class Node;
class Ref;
class SceneOwner;

// Everything one scene owner class declares to its scene files, in one
// table: its members (name, field, kind, required or not), its menu
// selectors, its timeline callbacks and the timelines it runs by name. The
// table binds the file's members, resolves its selectors, tells which
// required members a file left out, and gives the scene-file checker the same
// facts (expectations()), so a name is written once in C++ and once in the
// scene file. Fields are plain pointers of the owner (or of a base of it);
// the references bound members hold are kept by SceneOwner, not here.
// Built once per class (a function-local static) by SceneClass<Owner>, whose
// entries cast the SceneOwner they are given to Owner; engine thread only.
class SceneClassBase {
public:
    struct MemberInfo {
        std::string name;
        MemberKind kind;
        bool required;
    };

    explicit SceneClassBase(std::string className) : className_(std::move(className)) {}
    virtual ~SceneClassBase() = default;

    [[nodiscard]] const std::string& className() const { return className_; }
    [[nodiscard]] const std::vector<MemberInfo>& members() const { return infos_; }
    [[nodiscard]] const std::vector<std::string>& menuSelectors() const { return menus_; }
    [[nodiscard]] const std::vector<std::string>& callbacks() const { return callbacks_; }
    [[nodiscard]] const std::vector<std::string>& timelines() const { return timelines_; }
    // The member's index, or -1.
    [[nodiscard]] int indexOf(const std::string& member) const;

    // What the scene-file checker expects of this class's files:
    // {"members": {"name": "kind"}, "menuSelectors": [...], "callbacks": [...], "timelines": [...]}.
    // Optional members are checked for their kind only when present ("optionalMembers").
    [[nodiscard]] Json::Value expectations() const;

    // Stores `node` in the field of member `index` when it is of the field's
    // type; false (reported through the assertion log when the node is of
    // another kind) when it is not.
    bool store(SceneOwner& owner, int index, Node* node) const {
        return binders_[static_cast<size_t>(index)].store(owner, node);
    }
    [[nodiscard]] bool isStored(const SceneOwner& owner, int index) const {
        return binders_[static_cast<size_t>(index)].isStored(owner);
    }
    // The handler of a menu selector or timeline callback bound to `owner`;
    // empty for names not in the table.
    [[nodiscard]] SelectorResolver::MenuHandler resolveMenu(SceneOwner& owner, const std::string& name) const;
    [[nodiscard]] SelectorResolver::TimelineHandler resolveCallback(SceneOwner& owner, const std::string& name) const;

protected:
    struct Binder {
        std::function<bool(SceneOwner&, Node*)> store;
        std::function<bool(const SceneOwner&)> isStored;
    };
    struct MenuCall {
        std::string name;
        std::function<void(SceneOwner&, Ref*)> call;
    };
    struct CallbackCall {
        std::string name;
        std::function<void(SceneOwner&, Node*)> call;
    };

    // Reports a node of the wrong kind through the assertion log.
    static void reportWrongKind(const std::string& className, const std::string& name, const Node* node,
                                MemberKind wanted);

    std::string className_;
    std::vector<MemberInfo> infos_;
    std::vector<std::string> menus_;
    std::vector<std::string> callbacks_;
    std::vector<std::string> timelines_;
    std::vector<Binder> binders_;
    std::vector<MenuCall> menuCalls_;
    std::vector<CallbackCall> callbackCalls_;
};

// Owner derives (not virtually) from SceneOwner.
template <typename Owner>
class SceneClass : public SceneClassBase {
public:
    explicit SceneClass(std::string className) : SceneClassBase(std::move(className)) {}

    // A member the file must hold, stored in `field` (a field of Owner or of a
    // base of it) when the node is a T; `kind` is what the checker asks for.
    template <typename T, typename Base>
    SceneClass& member(const char* name, T* Base::*field, MemberKind kind = memberKindOf<T>()) {
        return addMember(name, static_cast<T* Owner::*>(field), kind, true);
    }
    // The same for a member a file may leave out.
    template <typename T, typename Base>
    SceneClass& optional(const char* name, T* Base::*field, MemberKind kind = memberKindOf<T>()) {
        return addMember(name, static_cast<T* Owner::*>(field), kind, false);
    }
    // A required member stored in element `index` of an array field.
    template <typename T, typename Base, size_t N>
    SceneClass& member(const char* name, T* (Base::*field)[N], size_t index, MemberKind kind = memberKindOf<T>()) {
        auto array = static_cast<T* (Owner::*)[N]>(field);
        return addSlot<T>(name, [array, index](Owner& owner) -> T*& { return (owner.*array)[index]; }, kind, true);
    }

    template <typename Base>
    SceneClass& menu(const char* name, void (Base::*handler)()) {
        auto call = static_cast<void (Owner::*)()>(handler);
        menuCalls_.push_back({name, [call](SceneOwner& owner, Ref*) { (as(owner).*call)(); }});
        return listed(menus_, name);
    }
    template <typename Base>
    SceneClass& menu(const char* name, void (Base::*handler)(Ref*)) {
        auto call = static_cast<void (Owner::*)(Ref*)>(handler);
        menuCalls_.push_back({name, [call](SceneOwner& owner, Ref* sender) { (as(owner).*call)(sender); }});
        return listed(menus_, name);
    }
    template <typename Base>
    SceneClass& callback(const char* name, void (Base::*handler)()) {
        auto call = static_cast<void (Owner::*)()>(handler);
        callbackCalls_.push_back({name, [call](SceneOwner& owner, Node*) { (as(owner).*call)(); }});
        return listed(callbacks_, name);
    }
    template <typename Base>
    SceneClass& callback(const char* name, void (Base::*handler)(Node*)) {
        auto call = static_cast<void (Owner::*)(Node*)>(handler);
        callbackCalls_.push_back({name, [call](SceneOwner& owner, Node* node) { (as(owner).*call)(node); }});
        return listed(callbacks_, name);
    }
    // A timeline the class runs on its own file by name ("Tutorial").
    SceneClass& timeline(const char* name) { return listed(timelines_, name); }

private:
    static Owner& as(SceneOwner& owner) { return static_cast<Owner&>(owner); }
    static const Owner& as(const SceneOwner& owner) { return static_cast<const Owner&>(owner); }

    template <typename T>
    SceneClass& addMember(const char* name, T* Owner::*field, MemberKind kind, bool required) {
        return addSlot<T>(name, [field](Owner& owner) -> T*& { return owner.*field; }, kind, required);
    }
    // `slot` gives the owner's field that holds the member.
    template <typename T, typename Slot>
    SceneClass& addSlot(const char* name, Slot slot, MemberKind kind, bool required) {
        std::string className = className_;
        std::string memberName = name;
        binders_.push_back(Binder{
            [slot, className, memberName, kind](SceneOwner& owner, Node* node) {
                T* typed = dynamic_cast<T*>(node);
                if (node && !typed) {
                    reportWrongKind(className, memberName, node, kind);
                    return false;
                }
                slot(as(owner)) = typed;
                return typed != nullptr;
            },
            [slot](const SceneOwner& owner) { return slot(const_cast<Owner&>(as(owner))) != nullptr; }});
        infos_.push_back({name, kind, required});
        return *this;
    }
    SceneClass& listed(std::vector<std::string>& names, const char* name) {
        names.emplace_back(name);
        return *this;
    }
};

}  // namespace vesu
