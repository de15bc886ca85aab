#include "ZvNative/JNICalls.h"

#include <jni.h>

#include "engine/platform/JniHelper.h"

namespace {

constexpr const char* kHostClass = "com/kavro/vesutarvok/TarvokWexa";

// Calls a "(Ljava/lang/String;)V" host method with the given text.
void callWithString(const char* method, const char* text) {
    vesu::JniMethodInfo info;
    if (!vesu::JniHelper::getStaticMethodInfo(info, kHostClass, method, "(Ljava/lang/String;)V")) return;
    jstring argument = vesu::JniHelper::newJavaString(info.env, text);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, argument);
    // A host method that threw must not leave its exception pending for the next JNI call.
    if (info.env->ExceptionCheck()) {
        info.env->ExceptionDescribe();
        info.env->ExceptionClear();
    }
    info.env->DeleteLocalRef(argument);
    info.env->DeleteLocalRef(info.classID);
}

}  // namespace

void JNICalls::closeLoadingDialog() { callWithString("closeLoadingDialog", ""); }
