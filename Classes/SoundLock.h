#pragma once

// A character's line that cannot start again while it plays: locked when it
// starts, unlocked once `seconds` have passed since. The page counts the time
// in its per-frame work. Engine thread only.
class SoundLock {
public:
    explicit SoundLock(float seconds) : seconds_(seconds) {}

    // Locks and returns true when free; false (nothing changes) while locked.
    bool tryLock();
    // Adds dt to the time of a set lock; clears it when `seconds` is reached.
    void update(float dt);

    [[nodiscard]] bool isLocked() const { return locked_; }
    // How long update() can go without a frame: the rest of a set lock, else
    // vesu::Scheduler::kUntilInput.
    [[nodiscard]] float rest() const;
    [[nodiscard]] float getTimer() const { return timer_; }
    [[nodiscard]] float getSeconds() const { return seconds_; }

private:
    float seconds_;
    bool locked_ = false;
    float timer_ = 0;
};
