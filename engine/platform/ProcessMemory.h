#pragma once

namespace vesu {

// The process's peak resident memory, for the reading bot's and the
// benchmarks' figures. Any thread; nothing is held.
class ProcessMemory {
public:
    // The peak since the process started, in megabytes (getrusage).
    static double peakMegabytes();
    // Resets the kernel's high-water mark of resident memory (VmHWM) to what is
    // resident now; false where the kernel does not allow it.
    static bool resetPeak();
    // VmHWM in megabytes (the peak since the last reset), or peakMegabytes()
    // where it cannot be read.
    static double peakSinceResetMegabytes();
};

}  // namespace vesu
