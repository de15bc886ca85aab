/*
 * Runs one frame at a time: per-frame updates in list order, then the timed steps that have come
 * due, and it works out how long a host can wait for the next frame. While update() walks the two
 * lists, unscheduling only flags an entry as removed, and compact() erases the flagged ones after
 * the walk. Pauses are kept apart from the entries, as a set of targets checked at each entry, so
 * one pause covers a target's update and its timers alike.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace vesu {

struct Scheduler::Timer {
    // Serves as an identity here: compared and looked up, never dereferenced or retained.
    Ref* target;
    std::string key;
    Step step;
    float interval;
    unsigned repeatsLeft;  // kRepeatForever: never ends
    float delay;
    // Scaled seconds counted towards the next call, including what the last call left over. It
    // stands still while the target is paused.
    float elapsed = 0.0f;
    bool firstDone = false;
    bool removed = false;
    Rest rest;  // for a step of interval 0
};

struct Scheduler::Update {
    Ref* target;
    int priority;
    Step step;
    bool removed = false;
    Rest rest;
};

namespace {

float sanitizedTime(float seconds, const char* what) {
    // NaN compares false with everything, so it needs its own test. Let into a timer's elapsed
    // time, it would make the "not yet due" check fail in every later frame.
    if (std::isnan(seconds) || seconds < 0.0f) {
        Log::error("SCHEDULER: %s of %f is not a time; using 0", what, static_cast<double>(seconds));
        return 0.0f;
    }
    return seconds;
}

}  // namespace

Scheduler::Scheduler() = default;
// Defined here, where Timer and Update are complete types, because the unique_ptrs in the vectors
// have to delete them.
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Ref* target, const std::string& key, Step step, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!target || !step) {
        Log::error("SCHEDULER: schedule '%s' without a target or a step is ignored", key.c_str());
        return;
    }
    interval = sanitizedTime(interval, "interval");
    delay = sanitizedTime(delay, "delay");
    for (auto& timer : timers_) {
        // Entries already flagged are passed over, so a step can unschedule a key and schedule it
        // afresh within one frame.
        if (!timer->removed && timer->target == target && timer->key == key) {
            // The elapsed time, the repeats left and the old step all stay. A repeating timer 0.8
            // s into a 1 s interval that is changed to 0.5 s is therefore due in the next frame.
            timer->interval = interval;
            return;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->step = std::move(step);
    timer->interval = interval;
    timer->repeatsLeft = repeat;
    timer->delay = delay;
    timers_.push_back(std::move(timer));
    // Pauses the whole target, including whatever it had scheduled before.
    if (paused) pauseTarget(target);
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    for (auto& timer : timers_) {
        if (!timer->removed && timer->target == target && timer->key == key) {
            timer->removed = true;
            needsCompaction_ = true;
        }
    }
    // During update() the erase would shift entries under the running index and leave its saved
    // count too large, so it waits for the end of the frame.
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& timer) {
        return !timer->removed && timer->target == target && timer->key == key;
    });
}

void Scheduler::scheduleUpdate(Ref* target, int priority, Step update, bool paused) {
    if (!target || !update) return;
    for (auto& entry : updates_) {
        if (!entry->removed && entry->target == target) {
            entry->priority = priority;
            entry->step = std::move(update);
            return;
        }
    }
    auto entry = std::make_unique<Update>();
    entry->target = target;
    entry->priority = priority;
    entry->step = std::move(update);
    // upper_bound places the entry after those of equal priority, so equals run in the order they
    // were scheduled: 0 added to -1, 0, 5 goes between 0 and 5.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const auto& e) { return p < e->priority; });
    updates_.insert(at, std::move(entry));
    if (paused) pauseTarget(target);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto& entry : updates_) {
        if (entry->target == target && !entry->removed) {
            entry->removed = true;
            needsCompaction_ = true;
        }
    }
    if (!updating_) compact();
}

void Scheduler::setRest(Ref* target, const std::string& key, Rest rest) {
    if (key.empty()) {
        for (auto& entry : updates_)
            if (!entry->removed && entry->target == target) entry->rest = rest;
        return;
    }
    for (auto& timer : timers_)
        if (!timer->removed && timer->target == target && timer->key == key) timer->rest = rest;
}

// Takes the smallest wait over all unpaused entries, starting from infinity. An update without a
// Rest counts as 0.
float Scheduler::secondsUntilNextStep() const {
    float soonest = kUntilInput;
    // The clamp matters when an interval was shortened below the time already elapsed, which makes
    // the wait negative.
    auto consider = [&soonest](float seconds) { soonest = std::min(soonest, std::max(0.0f, seconds)); };
    for (const auto& entry : updates_) {
        if (entry->removed || isTargetPaused(entry->target)) continue;
        consider(entry->rest ? entry->rest() : 0.0f);
    }
    for (const auto& timer : timers_) {
        if (timer->removed || isTargetPaused(timer->target)) continue;
        // Must pick the same due time as update(), or the host would wake too early or too late.
        float due = timer->firstDone ? timer->interval : (timer->delay > 0 ? timer->delay : timer->interval);
        if (due <= 0) {
            consider(timer->rest ? timer->rest() : 0.0f);
        } else {
            consider(due - timer->elapsed);
        }
        if (soonest == 0) break;
    }
    // With a scale of 0 a finite wait never runs out, yet a step that needs every frame still gets
    // 0. Otherwise scaled seconds become real ones: 0.5 s at scale 2 is 0.25 s.
    if (soonest == kUntilInput || timeScale_ <= 0) return soonest == 0 ? 0 : kUntilInput;
    return soonest / timeScale_;
}

void Scheduler::unscheduleTimersForTarget(Ref* target) {
    for (auto& timer : timers_)
        if (timer->target == target) timer->removed = true;
    needsCompaction_ = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (auto& timer : timers_)
        if (timer->target == target) timer->removed = true;
    for (auto& entry : updates_)
        if (entry->target == target) entry->removed = true;
    // Forgets the pause too, so a target scheduled again later, or a new one at the same address,
    // does not start paused.
    pausedTargets_.erase(target);
    needsCompaction_ = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& timer : timers_) timer->removed = true;
    for (auto& entry : updates_) entry->removed = true;
    pausedTargets_.clear();
    needsCompaction_ = true;
    if (!updating_) compact();
}

void Scheduler::pauseTarget(Ref* target) {
    pausedTargets_.insert(target);
}

void Scheduler::resumeTarget(Ref* target) {
    pausedTargets_.erase(target);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    return pausedTargets_.count(target) != 0;
}

void Scheduler::update(float dt) {
    dt = sanitizedTime(dt, "frame time") * timeScale_;
    updating_ = true;
    // Entries added during this frame wait for the next one.
    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Update& entry = *updates_[i];
        if (!entry.removed && !isTargetPaused(entry.target)) {
            Step step = entry.step;  // the entry may be replaced from inside
            step(dt);
        }
    }
    const size_t timerCount = timers_.size();
    // Goes by index because a step may schedule a timer and reallocate the vector. New timers are
    // appended, so they lie beyond the saved count.
    for (size_t i = 0; i < timerCount; ++i) {
        Timer& timer = *timers_[i];
        if (timer.removed || isTargetPaused(timer.target)) continue;
        timer.elapsed += dt;
        float due = timer.firstDone ? timer.interval : (timer.delay > 0 ? timer.delay : timer.interval);
        if (timer.elapsed < due) continue;
        float passed = timer.elapsed;
        // Keep the remainder so a 1 s step stays on its beat, but never queue
        // up more than one call after a long frame.
        float remainder = timer.elapsed - due;
        // With interval 1 and 3.25 s elapsed, the remainder is 2.25 and fmod leaves 0.25: one call
        // now, the next 0.75 s later.
        timer.elapsed = timer.interval > 0 ? std::fmod(remainder, timer.interval) : 0.0f;
        bool last;
        // The first call does not use up a repeat. With repeat 2 the count reads 2, 1, 0 over
        // three calls, and the timer ends at 0, so the decrement below never wraps.
        if (!timer.firstDone) {
            timer.firstDone = true;
            last = timer.repeatsLeft == 0;
        } else if (timer.repeatsLeft == kRepeatForever) {
            last = false;
        } else {
            --timer.repeatsLeft;
            last = timer.repeatsLeft == 0;
        }
        // Flagged before the step runs, so the step can schedule its own key again and get a new
        // timer instead of changing the interval of this finished one.
        if (last) {
            timer.removed = true;
            needsCompaction_ = true;
        }
        Step step = timer.step;
        step(passed);
    }
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    if (!needsCompaction_) return;
    // remove_if keeps the survivors in order, so compaction does not disturb the order in which
    // steps run.
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->removed; }),
                  timers_.end());
    updates_.erase(
        std::remove_if(updates_.begin(), updates_.end(), [](const auto& u) { return u->removed; }),
        updates_.end());
    needsCompaction_ = false;
}

}  // namespace vesu
