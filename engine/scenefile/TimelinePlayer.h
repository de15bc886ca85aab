#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scenefile/Timeline.h"

namespace vesu {

class Node;

// Plays the timelines of one scene file on its nodes. The root node of the
// file (or the sub-file node) keeps the player as its user object, so the
// player lives as long as that node.
//
// A running timeline advances through the director's scheduler, one step per
// frame, while the root node is running (in a running scene); it stands still
// otherwise. Each step sets every keyframed property of the timeline, fires
// the callback keyframes whose time has come (in time order), and at the end
// records the timeline as the last completed one, tells the completion
// listener and runs the chained next timeline.
//
// NOTE: the player does not keep its root node alive (the root keeps the
// player); it must not be used after its root node is gone.
// Engine thread only.
class TimelinePlayer : public Ref {
public:
    using CompletionListener = std::function<void(TimelinePlayer* player, const std::string& timeline)>;

    // Autoreleased; null for a null root (logged).
    static TimelinePlayer* create(Node* root);
    TimelinePlayer() = default;
    bool init(Node* root);
    ~TimelinePlayer() override;

    // Filled by the reader. A timeline with the name of an existing one replaces it.
    void addTimeline(Timeline timeline);
    void setAutoplayTimeline(const std::string& name) { autoplay_ = name; }
    [[nodiscard]] const std::string& getAutoplayTimeline() const { return autoplay_; }

    // Starts the named timeline from its beginning (restarting it when it is
    // the one running): its nodes take their first pose at once, and it
    // advances from the next frame. False, logged, for an unknown name; what
    // was running then goes on.
    bool runTimeline(const std::string& name);
    // Stops the running timeline where it is; it does not count as completed.
    void stop();

    // The running timeline's name; empty when idle.
    [[nodiscard]] const std::string& getRunningSequenceName() const { return running_ ? running_->name : empty_; }
    // True when `name` is running (a player that runs nothing runs no name).
    [[nodiscard]] bool isRunning(const std::string& name) const { return running_ && running_->name == name; }
    // The timeline that completed last; empty until one has.
    [[nodiscard]] const std::string& getLastCompletedSequenceName() const { return lastCompleted_; }
    // Seconds into the running timeline (0 when idle).
    [[nodiscard]] double getElapsed() const { return running_ ? elapsed_ : 0.0; }

    [[nodiscard]] bool hasTimeline(const std::string& name) const { return find(name) != nullptr; }
    [[nodiscard]] const Timeline* getTimeline(const std::string& name) const { return find(name); }
    [[nodiscard]] std::vector<std::string> getTimelineNames() const;
    [[nodiscard]] Node* getRootNode() const { return root_; }

    // Told after each timeline completes (after the last completed name is
    // set, before the chained timeline starts). Replaces any previous listener.
    void setCompletionListener(CompletionListener listener) { listener_ = std::move(listener); }

    // One step of dt seconds (the scheduler calls it; tests may too).
    void step(float dt);
    // How long the steps can go without a frame (Scheduler::Rest): until the
    // next track moves, the next callback or the end of the running timeline.
    [[nodiscard]] float restSeconds() const;

private:
    [[nodiscard]] const Timeline* find(const std::string& name) const;
    void start(const Timeline* timeline);
    void applyPose() const;
    bool fireDueCallbacks();
    void complete();
    void scheduleSteps();
    void unscheduleSteps();

    Node* root_ = nullptr;  // NOTE: not retained, see the class comment
    std::vector<std::unique_ptr<Timeline>> timelines_;
    std::string autoplay_;
    const Timeline* running_ = nullptr;
    double elapsed_ = 0.0;
    size_t nextCallback_ = 0;
    // Bumped by every start and stop, so a step can tell that a callback or
    // the listener changed what runs.
    unsigned generation_ = 0;
    std::string lastCompleted_;
    CompletionListener listener_;
    std::string empty_;
};

}  // namespace vesu
