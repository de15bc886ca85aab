#pragma once

#include <cstddef>
#include <vector>

namespace vesu {

class Ref;

// Holds references handed over by Ref::autorelease() and releases them when
// drained. The director drains the current pool once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases every queued reference. Objects released here may autorelease
    // others; those are released in the same drain.
    void drain();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace vesu
