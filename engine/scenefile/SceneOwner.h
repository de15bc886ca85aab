#pragma once

#include <string>
#include <vector>

#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoadListener.h"
#include "engine/scenefile/SelectorResolver.h"

namespace vesu {

class Node;
class Ref;
class SceneClassBase;

// The three owner roles a scene class plays for the scene-file reader (told
// when its file is loaded, resolving selectors, taking members), answered
// from the class's one table. A scene class derives from SceneOwner, builds
// its table once as a SceneClass<Class> (returned by its static
// sceneClass()), hands it over in ownerTable(), and puts its own
// preparations in onLoaded(). Members are stored in the class's plain
// pointer fields; the one reference each bound member holds is kept here and
// released when the owner is destroyed. A required member the file left out
// is reported through the assertion log once the file is read.
// Engine thread only.
class SceneOwner : public NodeLoadListener, public SelectorResolver, public MemberAssigner {
public:
    ~SceneOwner() override;

    // The class's table (its static sceneClass()).
    [[nodiscard]] virtual const SceneClassBase& ownerTable() const = 0;

    // Reports missing members, then runs onLoaded().
    void onNodeLoaded(Node* root) final;
    MenuHandler resolveMenuSelector(const std::string& name) override;
    TimelineHandler resolveTimelineCallback(const std::string& name) override;
    bool assignMember(const std::string& name, Node* node) override;

    // The node bound as member `name` (of the right kind), or null; for tests
    // and tools that look at a live scene by its members.
    [[nodiscard]] Node* getMember(const std::string& name) const;

protected:
    // The owner's own preparations once every member is bound.
    virtual void onLoaded(Node* root);

private:
    std::vector<Node*> held_;  // NOTE: one reference per bound member, by table index
};

}  // namespace vesu
