#pragma once

#include <functional>

namespace book::testkit {

// Runs body in a child process, so every case starts as a fresh start of
// the app does: no scene manager, no settings read, no scene yet. Failures
// inside the child are printed there; the child's failure (or crash) then
// fails the calling test. Returns true when the child passed.
bool inFreshProcess(const std::function<void()>& body);

}  // namespace book::testkit
