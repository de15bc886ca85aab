#pragma once

namespace vesu {

// The program's application object: the host calls run() once the surface
// exists, and the lifecycle hooks when the app leaves and re-enters the
// foreground. One instance per process.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The latest application created, or null.
    static Application* getInstance();

    // Launch: runs applicationDidFinishLaunching; 0 when it returned true.
    // With glibc, also fixes malloc's mmap threshold at kLargeBlockBytes (see the .cpp).
    int run();
    static constexpr int kLargeBlockBytes = 1 << 20;

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace vesu
