#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace vesu {

// Formats the engine's printf-style log lines. A string value (%s) longer than
// kMaxValueBytes is cut there, on a character boundary, with a note of its full
// size: "Ayu Ayu ...... (52428800 bytes)", so a huge stored value cannot flood
// the log; what the caller holds is not touched. Any thread.
class LogFormat {
public:
    static constexpr std::size_t kMaxValueBytes = 256;

    // The line `format` makes of `args` (read through a copy: the caller's list is left as it was).
    static std::string format(const char* format, va_list args);
    // `value` as a log line shows it: whole up to kMaxValueBytes, cut with the note past that.
    static std::string shown(const char* value, std::size_t size);
};

}  // namespace vesu
