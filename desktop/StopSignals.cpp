/*
 * Turns SIGTERM and SIGINT into a flag for the program to poll, since a signal handler may do very
 * little itself.
 */
#include "desktop/StopSignals.h"

#include <csignal>

namespace vesu::desktop {

namespace {

volatile std::sig_atomic_t requestedBy = 0;

extern "C" void onStopSignal(int number) {
    if (requestedBy != 0) {
        // Asked twice: stop waiting for the clean end.
        std::signal(number, SIG_DFL);
        // This signal stays blocked while its handler runs, so the raised one takes effect as the
        // handler returns.
        std::raise(number);
        return;
    }
    requestedBy = number;
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

void StopSignals::install() {
    // Cleared before the handler goes in, so a signal arriving right after is kept.
    requestedBy = 0;
    setHandler(onStopSignal);
}

void StopSignals::uninstall() { setHandler(SIG_DFL); }

bool StopSignals::isRequested() { return requestedBy != 0; }

int StopSignals::signalNumber() { return requestedBy; }

}  // namespace vesu::desktop
