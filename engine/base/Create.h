#pragma once

#include <new>
#include <utility>

namespace vesu {

// The creation pattern every engine object and scene owner follows: the
// object is value-initialised, then its init() runs. On success the new
// object is handed to the autorelease pool and returned; on failure it is
// deleted and null comes back.
// NOTE: the zero state comes from construction itself: value-initialisation
// zeroes every field of a class whose default constructor is not
// user-provided before the bases' constructors run, and a class that writes
// its own constructor gives each field a member initialiser. Zeroing raw
// storage before construction would not do: the compiler may drop such a
// store, as the object's lifetime only begins with its constructor.
// T must derive from Ref and have `bool init()` (or init(args...)).
template <typename T, typename... Args>
T* createZeroed(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (!object) return nullptr;
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace vesu
