/*
 * Formats log lines in the caller's thread, then passes them to the installed sink or to stderr.
 * The sink and its mutex live in function-local statics, so logging works even during static
 * initialisation. One mutex covers both replacing the sink and writing a line.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/base/LogFormat.h"

namespace vesu {

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

Log::Sink& sinkSlot() {
    static Log::Sink sink;
    return sink;
}

}  // namespace

void Log::info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = LogFormat::format(format, args);
    va_end(args);
    write(Level::Info, line);
}

void Log::error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = LogFormat::format(format, args);
    va_end(args);
    write(Level::Error, line);
}

void Log::assertion(const char* message, const char* file, const char* function, int line) {
    if (message && *message) write(Level::Error, message);
    char place[1024];
    // A place longer than 1023 characters is cut by snprintf, not overrun.
    std::snprintf(place, sizeof place, "%s function:%s line:%d", file, function, line);
    write(Level::Error, place);
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    Sink previous = std::move(sinkSlot());
    sinkSlot() = std::move(sink);
    return previous;
}

// The mutex is held during the sink call and is not recursive, so a sink must not log or call
// setSink() itself.
void Log::write(Level level, const std::string& line) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sinkSlot()) {
        sinkSlot()(level, line);
        return;
    }
    std::fprintf(stderr, "%s %s\n", level == Level::Error ? "[error]" : "[info] ", line.c_str());
}

}  // namespace vesu
