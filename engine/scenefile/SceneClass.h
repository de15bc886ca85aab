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

// Everything one scene owner class declares to its scene files, in one
// table: its members (name, field, kind, required or not), its menu
// selectors, its timeline callbacks and the timelines it runs by name. The
// table binds the file's members, resolves its selectors, tells which
// required members a file left out, and gives the scene-file checker the same
// facts (expectations()), so a name is written once in C++ and once in the
// scene file. Fields are plain pointers of the owner (or of a base of it);
// the references bound members hold are kept by SceneOwner, not here.
// Built once per class (a function-local static); engine thread only.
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

protected:
    // Reports a node of the wrong kind through the assertion log.
    static void reportWrongKind(const std::string& className, const std::string& name, const Node* node,
                                MemberKind wanted);

    std::string className_;
    std::vector<MemberInfo> infos_;
    std::vector<std::string> menus_;
    std::vector<std::string> callbacks_;
    std::vector<std::string> timelines_;
};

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

    template <typename Base>
    SceneClass& menu(const char* name, void (Base::*handler)()) {
        auto call = static_cast<void (Owner::*)()>(handler);
        return addMenu(name, [call](Owner& owner, Ref*) { (owner.*call)(); });
    }
    template <typename Base>
    SceneClass& menu(const char* name, void (Base::*handler)(Ref*)) {
        auto call = static_cast<void (Owner::*)(Ref*)>(handler);
        return addMenu(name, [call](Owner& owner, Ref* sender) { (owner.*call)(sender); });
    }
    template <typename Base>
    SceneClass& callback(const char* name, void (Base::*handler)()) {
        auto call = static_cast<void (Owner::*)()>(handler);
        return addCallback(name, [call](Owner& owner, Node*) { (owner.*call)(); });
    }
    template <typename Base>
    SceneClass& callback(const char* name, void (Base::*handler)(Node*)) {
        auto call = static_cast<void (Owner::*)(Node*)>(handler);
        return addCallback(name, [call](Owner& owner, Node* node) { (owner.*call)(node); });
    }
    // A timeline the class runs on its own file by name ("Tutorial").
    SceneClass& timeline(const char* name) {
        timelines_.emplace_back(name);
        return *this;
    }

    // Stores `node` in the field of member `index` when it is of the field's
    // type; false (reported through the assertion log) when it is not.
    bool store(Owner& owner, int index, Node* node) const {
        return binders_[static_cast<size_t>(index)].store(owner, node);
    }
    [[nodiscard]] bool isStored(const Owner& owner, int index) const {
        return binders_[static_cast<size_t>(index)].isStored(owner);
    }
    // The menu selector's handler bound to `owner`; empty for names not in the table.
    [[nodiscard]] SelectorResolver::MenuHandler resolveMenu(Owner& owner, const std::string& name) const {
        for (const auto& m : menuCalls_)
            if (m.name == name) return [&owner, call = m.call](Ref* sender) { call(owner, sender); };
        return {};
    }
    [[nodiscard]] SelectorResolver::TimelineHandler resolveCallback(Owner& owner, const std::string& name) const {
        for (const auto& c : callbackCalls_)
            if (c.name == name) return [&owner, call = c.call](Node* node) { call(owner, node); };
        return {};
    }

private:
    struct Binder {
        std::function<bool(Owner&, Node*)> store;
        std::function<bool(const Owner&)> isStored;
    };
    struct MenuCall {
        std::string name;
        std::function<void(Owner&, Ref*)> call;
    };
    struct CallbackCall {
        std::string name;
        std::function<void(Owner&, Node*)> call;
    };

    template <typename T>
    SceneClass& addMember(const char* name, T* Owner::*field, MemberKind kind, bool required) {
        std::string className = className_;
        std::string memberName = name;
        binders_.push_back(Binder{
            [field, className, memberName, kind](Owner& owner, Node* node) {
                T* typed = dynamic_cast<T*>(node);
                if (node && !typed) {
                    reportWrongKind(className, memberName, node, kind);
                    return false;
                }
                owner.*field = typed;
                return typed != nullptr;
            },
            [field](const Owner& owner) { return owner.*field != nullptr; }});
        infos_.push_back({name, kind, required});
        return *this;
    }
    SceneClass& addMenu(const char* name, std::function<void(Owner&, Ref*)> call) {
        menus_.emplace_back(name);
        menuCalls_.push_back({name, std::move(call)});
        return *this;
    }
    SceneClass& addCallback(const char* name, std::function<void(Owner&, Node*)> call) {
        callbacks_.emplace_back(name);
        callbackCalls_.push_back({name, std::move(call)});
        return *this;
    }

    std::vector<Binder> binders_;
    std::vector<MenuCall> menuCalls_;
    std::vector<CallbackCall> callbackCalls_;
};

}  // namespace vesu
