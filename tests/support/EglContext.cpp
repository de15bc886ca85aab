/*
 * Builds an off-screen GL ES 2 context step by step: display, config, pbuffer, context, then
 * binding to the calling thread. The three handles are stored as they come into being, so a
 * creation that stops halfway is undone by the destructor through destroy(). A null display marks
 * an object with nothing to release or bind.
 */
#include "tests/support/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace vesu::testkit {

namespace {

bool fail(std::string* why, const char* what) {
    if (why) *why = std::string(what) + " (EGL error 0x" + std::to_string(eglGetError()) + ")";
    return false;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::create(int width, int height, std::string* why) {
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<EglContext> made(new EglContext());
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The comma drops fail()'s false after it has filled `why`, and null is returned.
    if (!getPlatformDisplay) return fail(why, "no eglGetPlatformDisplayEXT"), nullptr;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        return fail(why, "no surfaceless EGL display"), nullptr;
    // Stored after eglInitialize succeeds, so destroy() does nothing for earlier failures.
    made->display_ = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig can succeed with zero matches, hence the count check.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1)
        return fail(why, "no RGBA8 GL ES 2 pbuffer config"), nullptr;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    made->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (made->surface_ == EGL_NO_SURFACE) return fail(why, "no pbuffer"), nullptr;
    // eglCreateContext uses the thread's bound API, so this must come first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(why, "no GL ES API"), nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    made->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (made->context_ == EGL_NO_CONTEXT) return fail(why, "no GL ES 2 context"), nullptr;
    if (!eglMakeCurrent(display, made->surface_, made->surface_, made->context_))
        return fail(why, "cannot make the context current"), nullptr;
    return made;
}

bool EglContext::makeCurrent() { return display_ && eglMakeCurrent(display_, surface_, surface_, context_); }

void EglContext::destroy() {
    if (!display_) return;
    // EGL defers destroying a context or surface that is still current, so unbind first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    if (surface_) eglDestroySurface(display_, surface_);
    // Cleared handles make a second destroy() harmless and makeCurrent() return false.
    context_ = surface_ = display_ = nullptr;
}

EglContext::~EglContext() { destroy(); }

}  // namespace vesu::testkit
