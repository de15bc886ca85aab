#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace vesu {

class Action;
class Node;

// Runs the actions of every target, once per frame. Keeps one reference to
// each action while it runs; the target is not retained, but a target that is
// destroyed (even from inside one of its own actions) takes its actions with
// it safely. Finding a target's actions takes constant time; targets step in
// the order they first started an action. Engine thread only.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target. An action already running elsewhere or
    // a null argument is refused with a log line.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] unsigned getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every action of every unpaused target by dt.
    void update(float dt);
    // True while an unpaused target has an action running (the next frame moves something).
    [[nodiscard]] bool hasRunningActions() const;

private:
    struct Entry;
    Entry* find(const Node* target) const;
    Entry& findOrAdd(Node* target);
    static void stopAndRelease(Action*& slot);
    // Drops the emptied entries and slots; never while update() runs.
    void compact();
    void compactIfMostlyEmpty();

    std::vector<std::unique_ptr<Entry>> entries_;  // step order; an entry whose target is null is gone
    std::unordered_map<const Node*, Entry*> byTarget_;  // the live entries
    size_t goneEntries_ = 0;
    bool updating_ = false;
};

}  // namespace vesu
