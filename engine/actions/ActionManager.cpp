#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace vesu {

struct ActionManager::Entry {
    Node* target = nullptr;  // null once the target is gone
    std::vector<Action*> actions;  // retained; a slot is null once removed
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); compact(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (const auto& entry : entries_)
        if (entry->target == target) return entry.get();
    return nullptr;
}

ActionManager::Entry& ActionManager::findOrAdd(Node* target) {
    if (Entry* entry = find(target)) return *entry;
    entries_.push_back(std::make_unique<Entry>());
    entries_.back()->target = target;
    return *entries_.back();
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
    if (entry.actions.empty() || std::none_of(entry.actions.begin(), entry.actions.end(),
                                              [](Action* a) { return a != nullptr; }))
        entry.paused = paused;
    action->retain();
    entry.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& entry : entries_) {
        for (Action*& slot : entry->actions) {
            if (slot == action) {
                slot = nullptr;
                action->stop();
                action->release();
                if (!updating_) compact();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag) {
            removeAction(action);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (Action*& slot : entry->actions) {
        if (!slot) continue;
        Action* action = slot;
        slot = nullptr;
        action->stop();
        action->release();
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    for (auto& entry : entries_) {
        if (entry->target) removeAllActionsFromTarget(entry->target);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

unsigned ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<unsigned>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a != nullptr; }));
}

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
            action->retain();
            action->step(dt);
            if (entry->actions[a] == action && action->isDone()) {
                entry->actions[a] = nullptr;
                action->stop();
                action->release();
            }
            action->release();
            if (entry->paused) break;
        }
        target->release();
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    for (auto& entry : entries_) {
        entry->actions.erase(std::remove(entry->actions.begin(), entry->actions.end(), nullptr),
                             entry->actions.end());
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& e) { return !e->target || e->actions.empty(); }),
                   entries_.end());
}

}  // namespace vesu
