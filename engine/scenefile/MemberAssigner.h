#pragma once

#include <string>
#include <typeinfo>

#include "engine/base/Ref.h"
#include "engine/scenefile/CustomProperty.h"

namespace vesu {

class Node;

// Owner role: takes the nodes a scene file names as members ("member":
// "nextButton") and the values of its custom properties. The reader calls it
// once per member, after the whole node tree of the file exists and before the
// owner's load listener is told. Engine thread only.
class MemberAssigner {
public:
    virtual ~MemberAssigner() = default;

    // Returns true when the owner knows the name (whether or not the node was
    // of the kind it wants); false makes the reader log the unknown member.
    virtual bool assignMember(const std::string& name, Node* node) = 0;

    // Returns true when the owner took the property. The default takes none.
    virtual bool assignCustomProperty(Node* node, const CustomProperty& property);

protected:
    // For assignMember: when `name` is `wanted`, stores `node` in `slot` if it
    // is a T (retained; a previous value is released) and returns true. A node
    // of another kind leaves the slot empty and is reported through the
    // assertion log. Returns false for any other name.
    template <typename T>
    static bool bindMember(const std::string& name, Node* node, const char* wanted, T*& slot) {
        if (name != wanted) return false;
        T* typed = dynamic_cast<T*>(node);
        if (!typed && node) {
            reportWrongKind(name, node, typeid(T).name());
            return true;
        }
        assignRetained(slot, typed);
        return true;
    }

private:
    static void reportWrongKind(const std::string& name, const Node* node, const char* wantedType);
};

}  // namespace vesu
