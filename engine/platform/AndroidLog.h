#pragma once

#include <functional>
#include <string>

namespace vesu {

// Stand-in for the Android log on machines that have none. Lines go to
// stderr as "D/<tag>: <text>", or to a sink that a test installs. Any thread
// may write; the sink is called under a lock.
class AndroidLog {
public:
    enum class Priority { Verbose = 2, Debug, Info, Warn, Error, Fatal };
    using Sink = std::function<void(Priority, const std::string& tag, const std::string& text)>;

    // printf-style line with a priority and a tag. A null tag or format writes nothing.
    static void print(Priority priority, const char* tag, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static void write(Priority priority, const std::string& tag, const std::string& text);

    // Replaces the sink (nullptr restores stderr). Returns the previous one.
    static Sink setSink(Sink sink);
    // The single letter logcat shows for a priority ("D" for Debug).
    static char letter(Priority priority);
};

}  // namespace vesu
