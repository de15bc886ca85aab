/*
 * Advances one timeline at a time over the nodes of a scene file. The scheduler calls step(),
 * which moves the clock, poses the nodes, fires due callbacks and, at the end, completes the
 * timeline and may start the next. Callbacks and the completion listener can call back into the
 * player, so start(), stop() and complete() bump a shared generation number, and code that has
 * called out compares it before going on.
 */
#include "engine/scenefile/TimelinePlayer.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"

namespace vesu {

namespace {
const char* const kStepKey = "timeline";
}

TimelinePlayer* TimelinePlayer::create(Node* root) { return createZeroed<TimelinePlayer>(root); }

bool TimelinePlayer::init(Node* root) {
    if (!root) {
        Log::error("SCENE: timeline player refused: no root node");
        return false;
    }
    root_ = root;
    return true;
}

TimelinePlayer::~TimelinePlayer() { unscheduleSteps(); }

void TimelinePlayer::addTimeline(Timeline timeline) {
    for (auto& existing : timelines_) {
        if (existing->name == timeline.name) {
            // The new data is moved into the same Timeline object, so running_ would otherwise go
            // on with a clock and callback index that belong to the old contents.
            if (running_ == existing.get()) stop();
            *existing = std::move(timeline);
            return;
        }
    }
    // Each timeline has its own allocation, so running_ stays valid when the vector grows.
    timelines_.push_back(std::make_unique<Timeline>(std::move(timeline)));
}

std::vector<std::string> TimelinePlayer::getTimelineNames() const {
    std::vector<std::string> names;
    for (const auto& timeline : timelines_) names.push_back(timeline->name);
    return names;
}

const Timeline* TimelinePlayer::find(const std::string& name) const {
    for (const auto& timeline : timelines_)
        if (timeline->name == name) return timeline.get();
    return nullptr;
}

bool TimelinePlayer::runTimeline(const std::string& name) {
    const Timeline* timeline = find(name);
    if (!timeline) {
        Log::error("SCENE: no timeline \"%s\" to run; %s", name.c_str(),
                   running_ ? "the running one goes on" : "the player stays idle");
        return false;
    }
    start(timeline);
    return true;
}

void TimelinePlayer::start(const Timeline* timeline) {
    ++generation_;
    running_ = timeline;
    elapsed_ = 0.0;
    nextCallback_ = 0;
    // Only the pose is set here; a callback at time 0 waits for the first step.
    applyPose();
    scheduleSteps();
}

void TimelinePlayer::stop() {
    ++generation_;
    running_ = nullptr;
    elapsed_ = 0.0;
    unscheduleSteps();
}

// Needs a running timeline; running_ is not checked here.
void TimelinePlayer::applyPose() const {
    for (const TimelineTrack& track : running_->tracks) track.apply(elapsed_);
}

void TimelinePlayer::step(float dt) {
    if (!running_ || !root_ || !root_->isRunning()) return;
    // A callback may drop the last other reference to the player or its root.
    retain();
    root_->retain();
    Node* root = root_;
    if (dt > 0) elapsed_ += dt;
    // With a duration of 1.0, a step of 0.1 from 0.95 is cut back to 1.0, so the last pose is
    // exactly the end pose and the timeline completes in this same step.
    if (elapsed_ > running_->duration) elapsed_ = running_->duration;
    applyPose();
    if (fireDueCallbacks() && elapsed_ >= running_->duration) complete();
    // The root goes first. If it dies here it drops its player, which the reference taken above
    // keeps alive until the next line; no member may be used after that.
    root->release();
    release();
}

// Fires the callbacks due by now; false when one of them changed what runs.
bool TimelinePlayer::fireDueCallbacks() {
    unsigned generation = generation_;
    while (running_ && nextCallback_ < running_->callbacks.size() &&
           running_->callbacks[nextCallback_].time <= elapsed_) {
        // The index moves on before the call, so no callback fires twice.
        const Timeline::Callback& callback = running_->callbacks[nextCallback_++];
        if (!callback.handler) continue;
        SelectorResolver::TimelineHandler handler = callback.handler;  // the timeline may be replaced
        handler(root_);
        if (generation != generation_) return false;
    }
    return running_ != nullptr;
}

// The names are copied and running_ cleared before the listener is told: the listener finds the
// player idle and may replace the finished timeline or start another.
void TimelinePlayer::complete() {
    const Timeline* finished = running_;
    std::string name = finished->name;
    std::string next = finished->next;
    running_ = nullptr;
    ++generation_;
    unsigned generation = generation_;
    lastCompleted_ = name;
    if (listener_) {
        // Called through a copy, since the listener may set a new one while it runs.
        CompletionListener listener = listener_;
        listener(this, name);
    }
    if (generation != generation_) return;  // the listener ran or stopped something
    // The chained timeline starts at 0 and keeps the steps already scheduled. An empty or unknown
    // name ends them below.
    if (!next.empty() && runTimeline(next)) return;
    unscheduleSteps();
}

// The scheduler itself says whether the steps are on it: a test may have
// replaced the director (and its scheduler) since they were scheduled.
void TimelinePlayer::scheduleSteps() {
    Scheduler& scheduler = Director::getInstance()->getScheduler();
    if (scheduler.isScheduled(this, kStepKey)) return;
    // NOTE: the scheduler does not retain its targets; the destructor unschedules.
    scheduler.schedule(this, kStepKey, [this](float dt) { step(dt); }, 0, Scheduler::kRepeatForever, 0, false);
    scheduler.setRest(this, kStepKey, [this] { return restSeconds(); });
}

// The nearest of three times wins: at 1.0 s, with the end at 5.0, a callback at 3.0 and a track
// steady until 2.5, the rest is 1.5 s. A callback already due gives 0, not a negative time.
float TimelinePlayer::restSeconds() const {
    if (!running_ || !root_ || !root_->isRunning()) return Scheduler::kUntilInput;
    double until = running_->duration;
    if (nextCallback_ < running_->callbacks.size())
        until = std::min(until, running_->callbacks[nextCallback_].time);
    for (const TimelineTrack& track : running_->tracks) until = std::min(until, track.steadyUntil(elapsed_));
    return float(std::max(0.0, until - elapsed_));
}

void TimelinePlayer::unscheduleSteps() {
    // The destructor comes here too, possibly when there is no director.
    if (Director::hasInstance()) Director::getInstance()->getScheduler().unschedule(this, kStepKey);
}

}  // namespace vesu
