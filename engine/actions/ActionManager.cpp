/*
 * Keeps one entry per target, held in a list that sets the step order and indexed by a map for
 * lookup. Removal has two stages: stopping an action nulls its slot, and dropping a target takes
 * its entry out of the map and nulls the entry's target, while the emptied storage stays until
 * compact(). update() walks by index and puts compaction off until its loop ends, so actions that
 * add or remove others don't shift what it is walking.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace vesu {

struct ActionManager::Entry {
    Node* target = nullptr;  // null once the target is gone
    std::vector<Action*> actions;  // retained; a slot is null once removed
    size_t running = 0;            // the slots that are not null
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto found = byTarget_.find(target);
    return found == byTarget_.end() ? nullptr : found->second;
}

ActionManager::Entry& ActionManager::findOrAdd(Node* target) {
    if (Entry* entry = find(target)) return *entry;
    // Each entry has its own allocation, so the pointers in byTarget_ stay valid when entries_
    // grows.
    entries_.push_back(std::make_unique<Entry>());
    Entry* entry = entries_.back().get();
    entry->target = target;
    byTarget_.emplace(target, entry);
    return *entry;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        Log::error("ACTION: addAction needs an action and a target");
        return;
    }
    if (action->getTarget()) {
        Log::error("ACTION: the action is already running on a node; run a clone instead");
        return;
    }
    Entry& entry = findOrAdd(target);
    // The paused argument counts only when nothing is running on the target; otherwise the new
    // action follows the entry's current state.
    if (entry.running == 0) entry.paused = paused;
    action->retain();
    entry.actions.push_back(action);
    ++entry.running;
    action->startWithTarget(target);
}

// The slot is nulled before stop(), so code run by stop() can't find the action again. The slot
// isn't touched afterwards, because an action started meanwhile may have reallocated the vector.
void ActionManager::stopAndRelease(Action*& slot) {
    Action* action = slot;
    slot = nullptr;
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // Uses the original target, which outlives stop(). For an action that was never started it is
    // null, and null is never a key here.
    Entry* entry = find(action->getOriginalTarget());
    if (!entry) return;
    auto slot = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (slot == entry->actions.end()) return;
    stopAndRelease(*slot);
    --entry->running;
    if (entry->running == 0) removeAllActionsFromTarget(entry->target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // The entry leaves the index first: an action's stop() may start others.
    byTarget_.erase(target);
    entry->target = nullptr;
    ++goneEntries_;
    for (Action*& slot : entry->actions)
        if (slot) stopAndRelease(slot);
    entry->running = 0;
    compactIfMostlyEmpty();
}

void ActionManager::removeAllActions() {
    // Works from a copy, since each removal may compact entries_. The pointers serve just as
    // lookup keys.
    std::vector<Node*> targets;
    for (const auto& entry : entries_)
        if (entry->target) targets.push_back(entry->target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

// With duplicate tags the earliest added action wins. Untagged actions all match kInvalidTag.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

unsigned ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    return entry ? static_cast<unsigned>(entry->running) : 0;
}

// Has no effect on a target without an entry, and the pause isn't remembered for later actions.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Indexes, not iterators: actions may start others or remove targets.
    for (size_t e = 0; e < entries_.size(); ++e) {
        Entry* entry = entries_[e].get();
        if (entry->paused || !entry->target) continue;
        Node* target = entry->target;
        target->retain();  // keeps the target alive while its actions step
        for (size_t a = 0; a < entry->actions.size(); ++a) {
            Action* action = entry->actions[a];
            if (!action) continue;
            // step() may remove this action and drop the manager's reference; this one keeps it
            // alive for the checks below.
            action->retain();
            action->step(dt);
            // A slot nulled during step() was already stopped and counted, so it must not be
            // counted down twice.
            if (entry->actions[a] == action && action->isDone()) {
                stopAndRelease(entry->actions[a]);
                --entry->running;
            }
            action->release();
            if (entry->paused || !entry->target) break;
        }
        if (entry->target && entry->running == 0) removeAllActionsFromTarget(entry->target);
        target->release();
    }
    updating_ = false;
    compact();
}

bool ActionManager::hasRunningActions() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& entry) {
        return entry->target && !entry->paused && entry->running > 0;
    });
}

void ActionManager::compactIfMostlyEmpty() {
    // Waits until over half are gone: with 4 entries, 2 gone gives 4 > 4 and nothing happens, 3
    // gives 6 > 4 and compacts.
    if (!updating_ && goneEntries_ * 2 > entries_.size()) compact();
}

void ActionManager::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->target; }),
                   entries_.end());
    goneEntries_ = 0;
    for (auto& entry : entries_)
        entry->actions.erase(std::remove(entry->actions.begin(), entry->actions.end(), nullptr),
                             entry->actions.end());
}

}  // namespace vesu
