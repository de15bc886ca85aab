#pragma once

#include <cstring>
#include <new>
#include <utility>

namespace vesu {

// The creation pattern every engine object and scene owner follows: the raw
// storage is zeroed, the object is constructed in it, then its init() runs.
// On success the new object is handed to the autorelease pool and returned;
// on failure it is deleted and null comes back. The zeroing happens before
// construction, never on a constructed object.
// T must derive from Ref and have `bool init()` (or init(args...)).
template <typename T, typename... Args>
T* createZeroed(Args&&... args) {
    void* storage = ::operator new(sizeof(T), std::nothrow);
    if (!storage) return nullptr;
    std::memset(storage, 0, sizeof(T));
    T* object = new (storage) T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace vesu
