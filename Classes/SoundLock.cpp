/*
 * Times a lock by frame: tryLock sets it with a zeroed timer, and update adds dt until seconds_ is
 * reached, then frees it.
 */
#include "Classes/SoundLock.h"

#include "engine/director/Scheduler.h"

bool SoundLock::tryLock() {
    if (locked_) return false;
    locked_ = true;
    timer_ = 0;
    return true;
}

float SoundLock::rest() const {
    return locked_ ? seconds_ - timer_ : vesu::Scheduler::kUntilInput;
}

void SoundLock::update(float dt) {
    if (!locked_) return;
    timer_ += dt;
    if (timer_ >= seconds_) {
        timer_ = 0;
        locked_ = false;
    }
}
