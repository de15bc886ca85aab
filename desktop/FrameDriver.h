#pragma once

#include <string>

namespace vesu {
class InputDispatcher;
}

namespace vesu::desktop {

// Something that drives the desktop host's run frame by frame in place of a
// person (the read-through): it gives each frame its input, is told how long
// each frame took, and says when the run is over. Engine thread only.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Before a frame: deliver its input. Returns the file to write that
    // frame's picture to, or "" for none.
    virtual std::string beforeFrame(InputDispatcher& input) = 0;
    // After the frame, with the time it took (update and drawing) in milliseconds:
    // on the wall clock, and the engine thread's CPU time (which a busy machine
    // does not lengthen).
    virtual void afterFrame(double milliseconds, double cpuMilliseconds) = 0;
    // True once the run should end (after the frame in progress).
    [[nodiscard]] virtual bool isFinished() const = 0;
};

}  // namespace vesu::desktop
