/*
 * Reaches static methods of the Java host by name. The public calls are one-liners over
 * callWithString, which looks the method up, passes one Java string, clears what the method threw
 * and drops the references it was given. Queries go through askWithString, which folds a failed
 * call into a plain false. No state is kept between calls.
 */
#include "ZvNative/JNICalls.h"

#include <jni.h>

#include "engine/platform/JniHelper.h"

namespace {

constexpr const char* kHostClass = "com/kavro/vesutarvok/TarvokWexa";
constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";
constexpr const char* kStringToBoolean = "(Ljava/lang/String;)Z";
constexpr const char* kLogTag = "JNICalls";

// Calls one host method with `text`; false when it cannot be called or threw.
// With `result`, the method is a boolean query and its answer lands there.
bool callWithString(const char* method, const char* text, jboolean* result = nullptr) {
    vesu::JniMethodInfo info;
    // JNI finds a method by name and signature together, so the signature chosen here must match
    // the Call...Method variant used below: with `result` it returns a boolean, without it
    // nothing.
    if (!vesu::JniHelper::getStaticMethodInfo(info, kHostClass, method, result ? kStringToBoolean : kStringToVoid,
                                              kLogTag))
        return false;
    jstring argument = vesu::JniHelper::newJavaString(info.env, text ? text : "");
    if (result)
        *result = info.env->CallStaticBooleanMethod(info.classID, info.methodID, argument);
    else
        info.env->CallStaticVoidMethod(info.classID, info.methodID, argument);
    // Most JNI functions must not be called while an exception is pending, so it is cleared before
    // the engine goes on.
    bool threw = vesu::JniHelper::clearHostException(info.env, method, kLogTag);
    // Local references otherwise last until the thread returns to Java, so many calls in one
    // native stretch would fill the reference table.
    info.env->DeleteLocalRef(argument);
    info.env->DeleteLocalRef(info.classID);
    return !threw;
}

bool askWithString(const char* method, const char* text) {
    jboolean answer = JNI_FALSE;
    // The order matters: the value JNI returns after a throw means nothing, so `answer` is read
    // only once the call has succeeded.
    return callWithString(method, text, &answer) && answer == JNI_TRUE;
}

}  // namespace

void JNICalls::quitQuestionAndroid() { callWithString("quitQuestionAndroid", ""); }
void JNICalls::closeLoadingDialog() { callWithString("closeLoadingDialog", ""); }
void JNICalls::openURL(const char* url) { callWithString("openURL", url); }
void JNICalls::openApp(const char* package) { callWithString("openApp", package); }
bool JNICalls::isAppInstalled(const char* package) { return askWithString("isAppInstalled", package); }
void JNICalls::showDatePicker() { callWithString("showDatePicker", ""); }
void JNICalls::dismissDatePicker() { callWithString("dismissDatePicker", ""); }
void JNICalls::showRecordButton() { callWithString("showRecordButton", ""); }
void JNICalls::initRecord() { callWithString("initRecord", ""); }
void JNICalls::startRecord() { callWithString("startRecord", ""); }
void JNICalls::stopRecord() { callWithString("stopRecord", ""); }
void JNICalls::playRecord() { callWithString("playRecord", ""); }
void JNICalls::stopPlayRecord() { callWithString("stopPlayRecord", ""); }
bool JNICalls::checkRecord() { return askWithString("checkRecord", ""); }
