/*
 * Installs a sink in the static logger on construction, collects the formatted lines under a
 * mutex, and puts the former sink back on destruction.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/AndroidLog.h"

namespace vesu::testkit {

// Captures the Android log stand-in for the lifetime of the object, each line
// as "<letter>/<tag>: <text>".
class AndroidLogCapture {
public:
    AndroidLogCapture() {
        previous_ = AndroidLog::setSink([this](AndroidLog::Priority priority, const std::string& tag,
                                               const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(std::string(1, AndroidLog::letter(priority)) + "/" + tag + ": " + text);
        });
    }
    // Nested captures must end in reverse order, since this restores whatever sink was found at
    // construction.
    ~AndroidLogCapture() { AndroidLog::setSink(previous_); }
    // The installed sink holds this object's address, and a copy's destructor would restore the
    // former sink too early.
    AndroidLogCapture(const AndroidLogCapture&) = delete;
    AndroidLogCapture& operator=(const AndroidLogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    AndroidLog::Sink previous_;
};

}  // namespace vesu::testkit
