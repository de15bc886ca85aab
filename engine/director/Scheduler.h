#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace vesu {

class Ref;

// Calls per-frame updates and timed steps, keyed by (target, key). A target
// is any Ref; nodes pause their targets when they leave the running scene
// and resume them when they enter it. Objects that are not in a scene (the
// sound manager) schedule unpaused and tick regardless.
// Scheduling, unscheduling and pausing are all safe from inside a step.
// Engine thread only.
class Scheduler {
public:
    using Step = std::function<void(float)>;
    // How long a per-frame step (an update, or a step of interval 0) can go
    // without a frame, asked after each frame: 0, it changes something every
    // frame; a time, it only counts time until then; kUntilInput, it waits for
    // something else (a touch, a scene change, another step).
    using Rest = std::function<float()>;
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;
    static constexpr float kUntilInput = std::numeric_limits<float>::infinity();

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A step every `interval` seconds (0: every frame); after the first call it
    // repeats `repeat` more times; the first call comes after `delay` (or after
    // `interval` when delay is 0). Scheduling an existing key again only
    // changes its interval. A negative or NaN time is logged and taken as 0.
    void schedule(Ref* target, const std::string& key, Step step, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(Ref* target, const std::string& key);
    [[nodiscard]] bool isScheduled(const Ref* target, const std::string& key) const;

    // Per-frame update of a target, lower priority first, before the timed steps.
    void scheduleUpdate(Ref* target, int priority, Step update, bool paused);
    void unscheduleUpdate(Ref* target);

    // Says how long the target's per-frame update (key "") or its step `key`
    // can rest (see Rest); without one, a per-frame step needs every frame.
    // Ignored for a step that is not scheduled; kept until it is unscheduled.
    void setRest(Ref* target, const std::string& key, Rest rest);
    // Seconds until the next frame in which a step acts: 0 when one needs the
    // next frame; kUntilInput when nothing is scheduled to act. Paused targets
    // count for nothing. The time scale is applied.
    [[nodiscard]] float secondsUntilNextStep() const;

    // Every timed step of the target; its per-frame update stays.
    void unscheduleTimersForTarget(Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    [[nodiscard]] bool isTargetPaused(const Ref* target) const;

    // Scales every dt passed to update().
    void setTimeScale(float scale) { timeScale_ = scale; }
    [[nodiscard]] float getTimeScale() const { return timeScale_; }

    // One frame: every unpaused update, then every due step.
    void update(float dt);

private:
    struct Timer;
    struct Update;
    void compact();

    std::vector<std::unique_ptr<Update>> updates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::unordered_set<const Ref*> pausedTargets_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
    bool needsCompaction_ = false;
};

}  // namespace vesu
