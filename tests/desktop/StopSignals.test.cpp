// The stop signals, each case in a forked child so the handlers stay out of
// the test program.
#include "desktop/StopSignals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using vesu::desktop::StopSignals;

namespace {

// Runs `body` in a child with the stop signals caught; the child's wait status.
int inChild(void (*body)()) {
    pid_t child = fork();
    if (child == 0) {
        StopSignals::install();
        body();
        _exit(StopSignals::isRequested() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

}  // namespace

TEST(StopSignals, TheFirstSignalOnlyAsksForTheStop) {
    for (int number : {SIGTERM, SIGINT}) {
        static int sent;
        sent = number;
        int status = inChild([] {
            std::raise(sent);
            if (StopSignals::signalNumber() != sent) _exit(2);
        });
        ASSERT_TRUE(WIFEXITED(status)) << number;
        EXPECT_EQ(WEXITSTATUS(status), 0) << number;
    }
}

TEST(StopSignals, ASecondSignalDuringTheStopEndsAtOnce) {
    int status = inChild([] {
        std::raise(SIGTERM);
        std::raise(SIGINT);
        _exit(3);  // not reached: the second signal ends the process
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
}

TEST(StopSignals, WithoutASignalNoStopIsAsked) {
    EXPECT_EQ(WEXITSTATUS(inChild([] {})), 1);
}
