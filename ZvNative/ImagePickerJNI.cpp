// The photo picker's host calls and callbacks for the JNI build: static
// methods and native methods of the engine's Java activity base class.
#include "ZvNative/ImagePickerJNI.h"

#include <jni.h>

#include "ZvNative/HostCallbacks.h"
#include "engine/platform/JniHelper.h"

namespace {

constexpr const char* kActivityClass = "org/vesu/engine/VesuActivity";
constexpr const char* kLogTag = "ImagePicker";

}  // namespace

void openImageJNI() {
    vesu::JniMethodInfo info;
    if (!vesu::JniHelper::getStaticMethodInfo(info, kActivityClass, "openImage", "()V", kLogTag)) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    vesu::JniHelper::clearHostException(info.env, "openImage", kLogTag);
    info.env->DeleteLocalRef(info.classID);
}

std::string getImagePathJNI() {
    vesu::JniMethodInfo info;
    if (!vesu::JniHelper::getStaticMethodInfo(info, kActivityClass, "getImageString", "()Ljava/lang/String;",
                                              kLogTag))
        return "";
    auto text = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    std::string path;
    if (!vesu::JniHelper::clearHostException(info.env, "getImageString", kLogTag))
        path = vesu::JniHelper::jstringToUtf8(info.env, text);
    if (text) info.env->DeleteLocalRef(text);
    info.env->DeleteLocalRef(info.classID);
    return path;
}

extern "C" {

// Any thread: it only sets the flag the picker polls.
JNIEXPORT void JNICALL Java_org_vesu_engine_VesuActivity_informNative(JNIEnv*, jobject) {
    HostCallbacks::photoReady();
}

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuActivity_informNativeCancel(JNIEnv*, jobject) {
    HostCallbacks::photoCancelled();
}

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuActivity_deleteImage(JNIEnv*, jobject) {
    HostCallbacks::photoDeleted();
}

}  // extern "C"
