#pragma once

namespace vesu {

// Intrusive reference counting. A new object holds one reference, owned by
// whoever created it; autorelease() hands that reference to the current
// autorelease pool, which gives it back at the end of the frame.
// Engine thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Queues one release for the next drain of the current pool; returns this.
    Ref* autorelease();

    [[nodiscard]] unsigned getReferenceCount() const { return referenceCount_; }

    // Number of Ref objects alive in the process; tests use it to find leaks.
    [[nodiscard]] static long liveCount();

protected:
    Ref();

private:
    unsigned referenceCount_ = 1;
};

// Retains the new value before releasing the old one, so assigning an object
// to itself is safe.
template <typename T>
void assignRetained(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

template <typename T>
void releaseAndClear(T*& slot) {
    if (slot) slot->release();
    slot = nullptr;
}

}  // namespace vesu
