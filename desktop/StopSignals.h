#pragma once

namespace vesu::desktop {

// SIGTERM and SIGINT ask the desktop program to stop as closing the window
// does: the first one only sets a flag the frame loop reads, so the run ends
// cleanly after the frame in progress; a second one, while that stop is under
// way, ends the process at once with the signal's default action.
// install() is for the main thread; isRequested() may be read anywhere.
class StopSignals {
public:
    // Catches both signals from now on and clears any earlier request.
    static void install();
    // Gives both signals back their default action.
    static void uninstall();
    [[nodiscard]] static bool isRequested();
    // The signal that asked for the stop (0 when none did).
    [[nodiscard]] static int signalNumber();
};

}  // namespace vesu::desktop
