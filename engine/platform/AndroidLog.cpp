/*
 * Formats log lines and hands each one to a replaceable sink, or to stderr when none is set.
 * print() builds the text and passes it to write(), which picks the destination. One mutex guards
 * both the sink and the output, so a sink must not log through this class: the lock is not
 * recursive.
 */
#include "engine/platform/AndroidLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace vesu {

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

AndroidLog::Sink& sinkSlot() {
    static AndroidLog::Sink sink;
    return sink;
}

}  // namespace

void AndroidLog::print(Priority priority, const char* tag, const char* format, ...) {
    if (!tag || !format) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures, on a copy, because vsnprintf uses up the va_list. For "x=%d"
    // with 42 it returns 4, so the buffer takes 5 with the terminator. A negative result leaves
    // the raw format as the text.
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text = format;
    if (needed >= 0) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    write(priority, tag, text);
}

void AndroidLog::write(Priority priority, const std::string& tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sinkSlot()) {
        sinkSlot()(priority, tag, text);
        return;
    }
    std::fprintf(stderr, "%c/%s: %s\n", letter(priority), tag.c_str(), text.c_str());
}

AndroidLog::Sink AndroidLog::setSink(Sink sink) {
    // Waits for a sink call in progress, so the old sink is idle once this returns.
    std::lock_guard<std::mutex> lock(sinkMutex());
    Sink previous = std::move(sinkSlot());
    sinkSlot() = std::move(sink);
    return previous;
}

char AndroidLog::letter(Priority priority) {
    switch (priority) {
        case Priority::Verbose: return 'V';
        case Priority::Debug: return 'D';
        case Priority::Info: return 'I';
        case Priority::Warn: return 'W';
        case Priority::Error: return 'E';
        case Priority::Fatal: return 'F';
    }
    return '?';
}

}  // namespace vesu
