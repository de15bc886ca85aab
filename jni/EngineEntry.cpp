/*
 * Carries the calls of a Java host into the engine: the exported functions at the end convert
 * their arguments and pass them to EngineEntry or straight to the director's input dispatcher. A
 * surface has to be created first, since that makes the renderer and the application; whether the
 * director already has a surface decides between a launch and a recovery. A frame takes its step
 * from the shared clock and runs the director's main loop. The state sits in namespace variables
 * without locks, so the calls have to come from one thread.
 */
#include "jni/EngineEntry.h"

#include <jni.h>

#include <memory>
#include <vector>

#include "Classes/BookApplication.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/FrameClock.h"
#include "engine/director/InputDispatcher.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/ServiceFrameHooks.h"
#include "engine/director/Surface.h"
#include "engine/gfx/GlesRenderer.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/JniHelper.h"

using vesu::Director;
using vesu::Log;

namespace {

// Posted once the textures have been reloaded into the new context, so an observer that uses them
// finds them ready.
constexpr const char* kForegroundEvent = "event_come_to_foreground";

// NOTE: created by the first surface and never deleted: it lives as long as the process.
BookApplication* gApplication = nullptr;
// Draws into the host's context; made by the first surface that has one.
std::unique_ptr<vesu::GlesRenderer> gRenderer;
// Restarted at the end of a launch, a recovery and a resume, so that the time these took does not
// go into the next frame's step.
vesu::FrameClock gClock;
// Read once, when launch constructs the application; a change after that has no effect.
SceneList gSceneAfterSplash = SceneList::MainMenu;

vesu::InputDispatcher& input() { return Director::getInstance()->getInputDispatcher(); }

// The renderer on the context current now; null (logged) when there is none.
void makeRenderer(int width, int height) {
    gRenderer = vesu::GlesRenderer::createOnCurrentContext(width, height);
    if (!gRenderer) Log::error("JNI: no GL ES 2 renderer on the host's surface; frames draw nothing");
    // gRenderer keeps the ownership and the director gets a raw pointer. After a failure that
    // pointer is null, which replaces whatever the director held before.
    Director::getInstance()->setRenderer(gRenderer.get());
}

// The old context is gone with every object made in it: forget them and make what is needed in the new one.
void moveRendererToNewContext(int width, int height) {
    // There was no context at launch, or an earlier recovery failed: a new surface is another
    // chance, so a book that drew nothing can begin to draw.
    if (!gRenderer) {
        makeRenderer(width, height);
        return;
    }
    // Abandoning comes before adopting. The GL object names held here belong to the lost context,
    // and in the new one the same numbers may name other objects.
    gRenderer->abandonContext();
    gRenderer->setOutputSize(width, height);
    if (!gRenderer->adoptCurrentContext()) {
        Log::error("JNI: the renderer cannot work in the new GL context; frames draw nothing");
        // With gRenderer empty, the next recreated surface goes through makeRenderer. The director
        // is handed null so that it does not keep a pointer to the destroyed renderer.
        gRenderer.reset();
        Director::getInstance()->setRenderer(nullptr);
    }
}

}  // namespace

// True as soon as the application object exists, even when its run() reported a failure.
bool EngineEntry::isLaunched() { return gApplication != nullptr; }

// Can turn false again later, when a new context cannot be adopted.
bool EngineEntry::hasRenderer() { return gRenderer != nullptr; }

void EngineEntry::useFixedFrameStep(double seconds) { gClock.setFixedStep(seconds); }

void EngineEntry::setSceneAfterSplash(SceneList scene) { gSceneAfterSplash = scene; }

void EngineEntry::surfaceCreated(int width, int height) {
    // Tested before the choice below, so a surface of 0 x 480 neither launches the book nor
    // disturbs a running one.
    if (width <= 0 || height <= 0) {
        Log::error("JNI: a surface of %d x %d pixels has no area; ignored", width, height);
        return;
    }
    // The choice rests on the director's surface and not on gApplication, so launch can be entered
    // with an application already made; that is why launch tests gApplication again.
    if (Director::getInstance()->getSurface() == nullptr)
        launch(width, height);
    else
        recoverSurface(width, height);
}

void EngineEntry::launch(int width, int height) {
    // Frame size, renderer and frame hooks are set before run(), so the application's launch code
    // finds them in place.
    vesu::Surface::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));
    makeRenderer(width, height);
    vesu::ServiceFrameHooks::installShared(*Director::getInstance());
    if (!gApplication) gApplication = new BookApplication(gSceneAfterSplash);
    // A failure is only logged: the application object stays, and pause and resume still reach it.
    if (gApplication->run() != 0) Log::error("JNI: the book did not finish launching");
    gClock.start();
}

void EngineEntry::recoverSurface(int width, int height) {
    vesu::Size frame = vesu::Surface::shared().getFrameSize();
    // Both sides are whole pixel counts turned into floats, so the exact comparison works: 1280
    // kept from the launch equals 1280 now, and the size is not set again.
    if (frame.width != float(width) || frame.height != float(height))
        vesu::Surface::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));
    moveRendererToNewContext(width, height);
    // Has to follow the renderer's move, because the uploads must go into the new context.
    size_t reloaded = vesu::TextureCache::getInstance().reloadAllTextures();
    vesu::NotificationCenter::shared().postNotification(kForegroundEvent, nullptr);
    Director::getInstance()->setDefaultValues();
    gClock.start();
    Log::info("JNI: surface recreated, %zu textures reloaded, the running scene kept", reloaded);
}

void EngineEntry::drawFrame() { Director::getInstance()->mainLoop(static_cast<float>(gClock.nextStep()), true); }

void EngineEntry::pause() {
    if (!gApplication) {
        Log::error("JNI: pause before the book was launched; ignored");
        return;
    }
    // The clock is not stopped here; resume restarts it, which drops the time spent away.
    gApplication->applicationDidEnterBackground();
}

void EngineEntry::resume() {
    if (!gApplication) {
        Log::error("JNI: resume before the book was launched; ignored");
        return;
    }
    gApplication->applicationWillEnterForeground();
    gClock.start();
}

bool EngineEntry::keyDown(int keyCode) {
    // True tells the host that the key is taken, whether or not the scene does anything with it.
    if (keyCode == kKeyCodeBack) {
        input().keyBack();
        return true;
    }
    if (keyCode == kKeyCodeMenu) {
        input().keyMenu();
        return true;
    }
    return false;
}

namespace {

using Phase = vesu::InputDispatcher::Phase;

// The pointers of a Java motion event: ids and positions as three arrays of one length.
void deliverTouches(JNIEnv* env, Phase phase, const char* what, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!ids || !xs || !ys) {
        Log::error("JNI: touches %s without ids or positions; ignored", what);
        return;
    }
    jsize count = env->GetArrayLength(ids);
    // The copies below ask each array for `count` elements; a shorter array would leave a Java
    // exception pending and zeros in the vectors.
    if (env->GetArrayLength(xs) != count || env->GetArrayLength(ys) != count) {
        Log::error("JNI: touches %s with %d ids but %d x and %d y positions; ignored", what, int(count),
                   int(env->GetArrayLength(xs)), int(env->GetArrayLength(ys)));
        return;
    }
    if (count == 0) return;
    std::vector<jint> idValues(static_cast<size_t>(count));
    std::vector<jfloat> xValues(static_cast<size_t>(count)), yValues(static_cast<size_t>(count));
    // Copying into vectors leaves no array elements to release on any path.
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    std::vector<vesu::InputDispatcher::TouchPoint> points;
    // The index ties the arrays together: ids {0, 3}, xs {10, 50} and ys {20, 60} become pointer 0
    // at (10, 20) and pointer 3 at (50, 60).
    for (size_t i = 0; i < idValues.size(); ++i) points.push_back({idValues[i], vesu::Point(xValues[i], yValues[i])});
    input().touches(phase, points);
}

}  // namespace

// The natives of org.vesu.engine.VesuNative. A pointer going down or up comes
// alone; moves and cancels carry every pointer of the motion event.
extern "C" {

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuNative_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    EngineEntry::surfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuNative_nativeRender(JNIEnv*, jclass) { EngineEntry::drawFrame(); }

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuNative_nativeOnPause(JNIEnv*, jclass) { EngineEntry::pause(); }

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuNative_nativeOnResume(JNIEnv*, jclass) { EngineEntry::resume(); }

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuNative_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                          jfloat y) {
    input().touch(Phase::Began, id, vesu::Point(x, y));
}

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuNative_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                        jfloat y) {
    input().touch(Phase::Ended, id, vesu::Point(x, y));
}

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuNative_nativeTouchesMove(JNIEnv* env, jclass, jintArray ids,
                                                                         jfloatArray xs, jfloatArray ys) {
    deliverTouches(env, Phase::Moved, "moved", ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuNative_nativeTouchesCancel(JNIEnv* env, jclass, jintArray ids,
                                                                           jfloatArray xs, jfloatArray ys) {
    deliverTouches(env, Phase::Cancelled, "cancelled", ids, xs, ys);
}

JNIEXPORT jboolean JNICALL Java_org_vesu_engine_VesuNative_nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    return EngineEntry::keyDown(keyCode) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuNative_nativeInsertText(JNIEnv* env, jclass, jstring text) {
    if (!text) {
        Log::error("JNI: inserted text is null; ignored");
        return;
    }
    input().insertText(vesu::JniHelper::jstringToUtf8(env, text));
}

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuNative_nativeDeleteBackward(JNIEnv*, jclass) {
    input().deleteBackward();
}

}  // extern "C"
