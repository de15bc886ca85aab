#pragma once

#include <functional>
#include <string>

namespace vesu {

// The engine log. Lines go to stderr with their level; a test can install a
// sink to capture them. Any thread may log; the sink is called under a lock.
class Log {
public:
    enum class Level { Info, Error };
    using Sink = std::function<void(Level, const std::string&)>;

    // printf-style line at info level ("SCENE: loaded %s").
    static void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The assertion log: prints "<message>" then "<file> function:<func> line:<n>".
    // It never aborts; the caller goes on with its fallback.
    static void assertion(const char* message, const char* file, const char* function, int line);

    // Replaces the sink (nullptr restores stderr). Returns the previous one.
    static Sink setSink(Sink sink);
    static void write(Level level, const std::string& line);
};

}  // namespace vesu

// Checks a condition; when it fails, writes the assertion log with the place.
#define VESU_ASSERT(cond, message)                                               \
    do {                                                                         \
        if (!(cond)) ::vesu::Log::assertion((message), __FILE__, __func__, __LINE__); \
    } while (0)
