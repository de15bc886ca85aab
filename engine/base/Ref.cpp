/*
 * Counts references and live objects with plain integers, so counting from several threads at once
 * would race.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace vesu {

namespace {
long gLiveRefs = 0;
}

Ref::Ref() { ++gLiveRefs; }

Ref::~Ref() { --gLiveRefs; }

void Ref::retain() { ++referenceCount_; }

void Ref::release() {
    if (referenceCount_ == 0) {
        Log::error("BASE: release() on an object with no reference left");
        return;
    }
    // The object may be gone after this line, so nothing may touch a member afterwards.
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

long Ref::liveCount() { return gLiveRefs; }

}  // namespace vesu
