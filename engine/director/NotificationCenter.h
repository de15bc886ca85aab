#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vesu {

class Ref;

// Named notifications for whoever listens ("event_come_to_foreground" after
// the host recreated its surface). Engine thread only.
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter& shared();

    // One observer per (target, name); adding again replaces the handler.
    void addObserver(const void* target, const std::string& name, Handler handler);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    // Calls every observer of the name, in the order they were added. An
    // observer may remove itself or others while being called.
    void postNotification(const std::string& name, Ref* object = nullptr);
    [[nodiscard]] size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        const void* target;
        std::string name;
        Handler handler;
        bool removed = false;
    };
    std::vector<Observer> observers_;
    int posting_ = 0;
};

}  // namespace vesu
