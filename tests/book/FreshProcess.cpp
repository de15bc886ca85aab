#include "tests/book/FreshProcess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace book::testkit {

namespace {

// Failures of the running test so far; a child counts only its own, so a
// case that failed before does not fail every case after it.
int failuresSoFar() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return 0;
    const ::testing::TestResult* result = test->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i) failed += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

}  // namespace

bool inFreshProcess(const std::function<void()>& body) {
    std::fflush(nullptr);
    const int failedBefore = failuresSoFar();
    pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return false;
    }
    if (child == 0) {
        body();
        std::fflush(nullptr);
        _exit(failuresSoFar() > failedBefore ? 1 : 0);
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
