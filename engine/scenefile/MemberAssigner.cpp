/*
 * Supplies the default refusal of custom properties, and the message bindMember() gives for a node
 * of the wrong kind.
 */
#include "engine/scenefile/MemberAssigner.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace vesu {

namespace {
std::string readableType(const char* mangled) {
    int status = 0;
    // The demangled text is allocated with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}
}  // namespace

bool MemberAssigner::assignCustomProperty(Node*, const CustomProperty&) { return false; }

void MemberAssigner::reportWrongKind(const std::string& name, const Node* node, const char* wantedType) {
    // typeid of the dereferenced node names its actual class; bindMember() calls this only with a
    // non-null node.
    std::string message = "SCENE: member \"" + name + "\" is a " + readableType(typeid(*node).name()) +
                          ", not a " + readableType(wantedType) + "; it stays empty";
    VESU_ASSERT(false, message.c_str());
}

}  // namespace vesu
