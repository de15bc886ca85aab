/*
 * Takes peak memory figures from getrusage() and from the proc file system, where a write to one
 * file restarts the mark that another reports.
 */
#include "engine/platform/ProcessMemory.h"

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace vesu {

double ProcessMemory::peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

bool ProcessMemory::resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // Closing flushes the buffered text, so a refused write shows in the stream state tested next.
    clear.close();
    return bool(clear);
}

double ProcessMemory::peakSinceResetMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;  // "  1234 kB"
    return peakMegabytes();
}

}  // namespace vesu
