/*
 * Maps custom class names to the loaders that make their nodes. Registering takes a reference to
 * the loader, and unregistering or destroying the library gives it back.
 */
#include "engine/scenefile/NodeLoaderLibrary.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scenefile/NodeLoader.h"

namespace vesu {

NodeLoaderLibrary* NodeLoaderLibrary::create() { return createZeroed<NodeLoaderLibrary>(); }

NodeLoaderLibrary::~NodeLoaderLibrary() {
    for (auto& entry : loaders_) entry.second->release();
}

void NodeLoaderLibrary::registerLoader(const std::string& className, NodeLoader* loader) {
    if (className.empty() || !loader) {
        Log::error("SCENE: loader for class \"%s\" refused: %s", className.c_str(),
                   loader ? "the class name is empty" : "the loader is null");
        return;
    }
    // A new name gets a null slot here, so a first registration and a replacement go through the
    // same assignment.
    NodeLoader*& slot = loaders_[className];
    assignRetained(slot, loader);
}

void NodeLoaderLibrary::unregisterLoader(const std::string& className) {
    auto found = loaders_.find(className);
    if (found == loaders_.end()) return;
    // Released before the erase, because the entry holds the pointer.
    found->second->release();
    loaders_.erase(found);
}

NodeLoader* NodeLoaderLibrary::getLoader(const std::string& className) const {
    auto found = loaders_.find(className);
    return found == loaders_.end() ? nullptr : found->second;
}

}  // namespace vesu
