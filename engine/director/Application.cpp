#include "engine/director/Application.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vesu {

namespace {
Application* gApplication = nullptr;
}

Application::Application() { gApplication = this; }

Application::~Application() {
    // A newer instance stays registered when an older one is destroyed.
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

int Application::run() {
#if defined(__GLIBC__)
    // Pictures and sounds are held in blocks of megabytes. By default glibc
    // raises its mmap threshold each time such a block is freed, so later
    // ones come from the heap, where the pictures of pages left behind leave
    // holes that are never given back: the process would keep the high-water
    // mark of every page read. A fixed threshold keeps every such block a
    // mapping of its own, returned to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    // One heap for every thread: the decoding workers' own arenas would keep
    // what they freed (some 15 MB by the end of a read-through).
    mallopt(M_ARENA_MAX, 1);
#endif
    return applicationDidFinishLaunching() ? 0 : 1;
}

}  // namespace vesu
