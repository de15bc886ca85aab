#pragma once

#include <memory>
#include <string>

namespace vesu::testkit {

// A GL ES 2 context on an EGL pbuffer with no display at all (Mesa's
// surfaceless platform, drawn by llvmpipe), made current on the calling thread
// for the object's life. This is how tests stand in for a phone host's GL view.
class EglContext {
public:
    // Null (with the reason in `why`) when EGL, the platform or GL ES 2 is missing.
    [[nodiscard]] static std::unique_ptr<EglContext> create(int width, int height, std::string* why = nullptr);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes this context current on the calling thread again. False when it cannot be.
    bool makeCurrent();
    // Releases the context from the thread and destroys it (as a host losing its surface does).
    void destroy();

private:
    EglContext() = default;

    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace vesu::testkit
