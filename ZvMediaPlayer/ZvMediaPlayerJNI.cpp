// The narration player's exported functions for the JNI build: each looks up
// one static method of the host activity afresh and calls it.
#include "ZvMediaPlayer/ZvMediaPlayerJNI.h"

#include <jni.h>

#include "ZvMediaPlayer/ZvMediaPlayer.h"
#include "engine/platform/JniHelper.h"

namespace {

constexpr const char* kHostClass = "com/kavro/vesutarvok/TarvokWexa";
constexpr const char* kLogTag = "ZvMediaPlayerJNI";

// False means `info` must not be used; each caller then returns at once with its own fallback.
bool lookUp(vesu::JniMethodInfo& info, const char* method, const char* signature) {
    return vesu::JniHelper::getStaticMethodInfo(info, kHostClass, method, signature, kLogTag);
}

// Shared path for host methods that take nothing and return nothing. The exception is cleared
// straight after the call, because a pending one would make most later JNI calls on this thread
// illegal. The class reference is deleted by hand, since local references otherwise pile up until
// control returns to Java.
void callVoid(const char* method) {
    vesu::JniMethodInfo info;
    if (!lookUp(info, method, "()V")) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    vesu::JniHelper::clearHostException(info.env, method, kLogTag);
    info.env->DeleteLocalRef(info.classID);
}

}  // namespace

extern "C" {

void preloadMediaJNI(const char* path) {
    vesu::JniMethodInfo info;
    if (!lookUp(info, "preloadMedia", "(Ljava/lang/String;)V")) return;
    // A null path reaches the host as an empty string. The Java string is a second local
    // reference, so it is released below along with the class.
    jstring text = vesu::JniHelper::newJavaString(info.env, path ? path : "");
    info.env->CallStaticVoidMethod(info.classID, info.methodID, text);
    vesu::JniHelper::clearHostException(info.env, "preloadMedia", kLogTag);
    info.env->DeleteLocalRef(text);
    info.env->DeleteLocalRef(info.classID);
}

void unloadMediaJNI() { callVoid("unloadMedia"); }

void playMediaJNI(const char* path, bool loop) {
    vesu::JniMethodInfo info;
    if (!lookUp(info, "playMedia", "(Ljava/lang/String;Z)V")) return;
    jstring text = vesu::JniHelper::newJavaString(info.env, path ? path : "");
    // The arguments are variadic and unchecked by the compiler: their order and types must match
    // the signature given to lookUp, here a String, then Z for jboolean.
    info.env->CallStaticVoidMethod(info.classID, info.methodID, text, static_cast<jboolean>(loop));
    vesu::JniHelper::clearHostException(info.env, "playMedia", kLogTag);
    info.env->DeleteLocalRef(text);
    info.env->DeleteLocalRef(info.classID);
}

void stopMediaJNI() { callVoid("stopMedia"); }

void pauseMediaJNI() { callVoid("pauseMedia"); }

void resumeMediaJNI() { callVoid("resumeMedia"); }

void rewindMediaJNI() { callVoid("rewindMedia"); }

bool isMediaPlayingJNI() {
    vesu::JniMethodInfo info;
    if (!lookUp(info, "isMediaPlaying", "()Z")) return false;
    jboolean playing = info.env->CallStaticBooleanMethod(info.classID, info.methodID);
    // After an exception the returned value means nothing, so it is replaced with false, the same
    // answer as for a failed lookup.
    if (vesu::JniHelper::clearHostException(info.env, "isMediaPlaying", kLogTag)) playing = JNI_FALSE;
    info.env->DeleteLocalRef(info.classID);
    return playing == JNI_TRUE;
}

float getMediaVolumeJNI() {
    vesu::JniMethodInfo info;
    if (!lookUp(info, "getMediaVolume", "()F")) return -1.0f;
    jfloat volume = info.env->CallStaticFloatMethod(info.classID, info.methodID);
    // -1 lies outside any real volume, so a caller can tell a failed query from a muted player,
    // which gives 0.
    if (vesu::JniHelper::clearHostException(info.env, "getMediaVolume", kLogTag)) volume = -1.0f;
    info.env->DeleteLocalRef(info.classID);
    return volume;
}

void setMediaVolumeJNI(float volume) {
    vesu::JniMethodInfo info;
    if (!lookUp(info, "setMediaVolume", "(F)V")) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jfloat>(volume));
    vesu::JniHelper::clearHostException(info.env, "setMediaVolume", kLogTag);
    info.env->DeleteLocalRef(info.classID);
}

// The host's method is named endMedia, unlike the exported function.
void endZvMediaPlayerJNI() { callVoid("endMedia"); }

// Java finds this function by its name, which spells out package, class and method; renaming
// either side breaks the link. The class here is ZvMediaPlayer, not the activity class the
// outgoing calls use. The listener runs on whichever thread Java calls from, so the host must call
// on the engine thread.
JNIEXPORT void JNICALL Java_com_kavro_vesutarvok_ZvMediaPlayer_onCompletionCallback(JNIEnv*, jobject) {
    MediaPlayer::ZvMediaPlayer::sharedEngine()->onCompletionCallback();
}

}  // extern "C"
