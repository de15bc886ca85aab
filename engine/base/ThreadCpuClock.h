#pragma once

namespace vesu {

// The CPU time the calling thread has used, for frame figures that must hold
// on a machine busy with other work: a frame's CPU time on the engine thread
// does not grow while the thread waits for a core, its wall time does.
// Any thread; each thread reads its own clock.
class ThreadCpuClock {
public:
    // Milliseconds of CPU the calling thread has used since it started; 0 where
    // the clock cannot be read.
    [[nodiscard]] static double milliseconds();
};

}  // namespace vesu
