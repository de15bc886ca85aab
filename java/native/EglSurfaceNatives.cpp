// The Java test host's stand-in for a phone's GL view: the natives of
// vesu.testhost.EglSurface make a GL ES 2 context on an EGL pbuffer (Mesa's
// surfaceless platform), current on the calling thread (the host's renderer
// thread), read its pixels back and destroy it. Java SE has no EGL binding.
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/EglContext.h"

using vesu::testkit::EglContext;

extern "C" {

JNIEXPORT jlong JNICALL Java_vesu_testhost_EglSurface_create(JNIEnv*, jclass, jint width, jint height) {
    std::string why;
    std::unique_ptr<EglContext> context = EglContext::create(width, height, &why);
    if (!context) {
        std::fprintf(stderr, "EglSurface: no GL ES 2 context: %s\n", why.c_str());
        return 0;
    }
    return reinterpret_cast<jlong>(context.release());
}

JNIEXPORT void JNICALL Java_vesu_testhost_EglSurface_destroy(JNIEnv*, jclass, jlong handle) {
    delete reinterpret_cast<EglContext*>(handle);
}

// The current context's default framebuffer as RGBA, rows top-down.
JNIEXPORT jbyteArray JNICALL Java_vesu_testhost_EglSurface_readPixels(JNIEnv* env, jclass, jint width, jint height) {
    if (width < 1 || height < 1) return nullptr;
    const std::size_t row = std::size_t(width) * 4;
    std::vector<unsigned char> pixels(row * std::size_t(height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return nullptr;
    jbyteArray out = env->NewByteArray(jsize(pixels.size()));
    if (!out) return nullptr;
    for (jint y = 0; y < height; ++y)
        env->SetByteArrayRegion(out, jsize(std::size_t(height - 1 - y) * row), jsize(row),
                                reinterpret_cast<const jbyte*>(pixels.data() + std::size_t(y) * row));
    return out;
}

}  // extern "C"
