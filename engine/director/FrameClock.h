#pragma once

#include <chrono>

namespace vesu {

// The time step of each frame when the host calls for frames itself (a
// phone's GL view calls the engine once per frame it shows): the time since
// the previous frame, capped at kMaxStepSeconds so that a stall (the app
// stopped in a debugger, a long load) does not make the animations jump.
// The first frame after start() advances by the time since start().
// Test drivers may fix the step instead, as the desktop's headless runs do.
// Engine thread only.
class FrameClock {
public:
    static constexpr double kMaxStepSeconds = 0.25;

    // From now on steps are measured from this instant (launch, back from the background).
    void start();
    // The step of the frame about to run, in seconds (0 to kMaxStepSeconds);
    // a clock never started starts now and gives 0.
    double nextStep();

    // Every step is exactly `seconds` (> 0); 0 goes back to real time.
    void setFixedStep(double seconds) { fixedStep_ = seconds > 0 ? seconds : 0; }
    [[nodiscard]] double getFixedStep() const { return fixedStep_; }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point previous_;
    bool started_ = false;
    double fixedStep_ = 0;
};

}  // namespace vesu
