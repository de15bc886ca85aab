/*
 * Swaps the engine's log sink for one that stores each line, and puts the former sink back on
 * destruction. Captures that overlap must therefore end in reverse order of creation. A mutex
 * guards the stored lines, and the searches work on a copy taken under it.
 */
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace vesu::testkit {

// Captures the engine log for the lifetime of the object.
class LogCapture {
public:
    LogCapture() {
        // The sink keeps `this`, so the object has to stay at its address; copying is deleted.
        previous_ = Log::setSink([this](Log::Level, const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() { Log::setSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // True if some line contains the text.
    bool contains(const std::string& text) const {
        auto all = lines();
        return std::any_of(all.begin(), all.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    size_t count(const std::string& text) const {
        auto all = lines();
        return static_cast<size_t>(std::count_if(
            all.begin(), all.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

}  // namespace vesu::testkit
