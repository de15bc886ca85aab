/*
 * Reads the calling thread's CPU clock and joins its seconds and nanoseconds into milliseconds.
 */
#include "engine/base/ThreadCpuClock.h"

#include <ctime>

namespace vesu {

double ThreadCpuClock::milliseconds() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0.0;
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

}  // namespace vesu
