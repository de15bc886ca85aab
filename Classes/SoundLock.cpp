/*
 * Counts frame time against a limit, so a lock taken by tryLock() expires in update().
 */
#include "Classes/SoundLock.h"

bool SoundLock::tryLock() {
    if (locked_) return false;
    locked_ = true;
    timer_ = 0;
    return true;
}

void SoundLock::update(float dt) {
    if (!locked_) return;
    timer_ += dt;
    if (timer_ >= seconds_) {
        timer_ = 0;
        locked_ = false;
    }
}
