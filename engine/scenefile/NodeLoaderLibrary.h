#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace vesu {

class NodeLoader;

// Loaders by custom class name. The library keeps one reference to each
// loader. Engine thread only.
class NodeLoaderLibrary : public Ref {
public:
    // An empty library, autoreleased.
    static NodeLoaderLibrary* create();
    bool init() { return true; }
    ~NodeLoaderLibrary() override;

    // Registers (or replaces) the loader for a class name. An empty name or a
    // null loader is refused with a log line.
    void registerLoader(const std::string& className, NodeLoader* loader);
    void unregisterLoader(const std::string& className);
    // The loader for the name, or null.
    [[nodiscard]] NodeLoader* getLoader(const std::string& className) const;

private:
    std::unordered_map<std::string, NodeLoader*> loaders_;
};

}  // namespace vesu
