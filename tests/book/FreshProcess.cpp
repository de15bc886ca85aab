#include "tests/book/FreshProcess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace book::testkit {

bool inFreshProcess(const std::function<void()>& body) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return false;
    }
    if (child == 0) {
        body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (WIFSIGNALED(status)) {
        ADD_FAILURE() << "the book died of signal " << WTERMSIG(status);
    } else {
        ADD_FAILURE() << "the book's checks failed in its own process (see the output above)";
    }
    return false;
}

}  // namespace book::testkit
