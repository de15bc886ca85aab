// The JNI test build: JNI_OnLoad records the VM as the book's library entry
// does, and the natives of vesu.testhost.JniTestHost drive JniHelper.
#include <jni.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AndroidLog.h"
#include "engine/platform/JniHelper.h"
#include "java/native/JavaStrings.h"

using vesu::AndroidLog;
using vesu::JniHelper;
using vesu::JniMethodInfo;

namespace {

// JNI looks classes up by a path with slashes, not by the dotted Java name.
constexpr const char* kRecorder = "vesu/testhost/Recorder";
constexpr const char* kTag = "TestHost";

// Guards logLines, since callFromNativeThread can cause log lines on its worker thread as well as
// on the Java one.
std::mutex logMutex;
std::vector<std::string> logLines;

void captureAndroidLog() {
    AndroidLog::setSink([](AndroidLog::Priority priority, const std::string& tag, const std::string& text) {
        std::lock_guard<std::mutex> lock(logMutex);
        // Letter E, tag "TestHost" and text "x" are kept as "E/TestHost: x".
        logLines.push_back(std::string(1, AndroidLog::letter(priority)) + "/" + tag + ": " + text);
    });
}

// False means the lookup failed and nothing was called. True says that the call was made, not what
// became of the text.
bool callRecord(const std::string& text) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, kRecorder, "record", "(Ljava/lang/String;)V", kTag)) return false;
    jstring argument = JniHelper::newJavaString(info.env, text);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, argument);
    // Local references are freed by hand because a native thread has no return to Java that would
    // free them, and callFromNativeThread runs this on such a thread.
    info.env->DeleteLocalRef(argument);
    info.env->DeleteLocalRef(info.classID);
    return true;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // The VM is recorded before anything else, as the natives below reach it through JniHelper.
    JniHelper::setJavaVM(vm);
    captureAndroidLog();
    // Tells the VM which JNI version this library needs; with one the VM does not support, loading
    // would fail.
    return JNI_VERSION_1_6;
}

JNIEXPORT jboolean JNICALL Java_vesu_testhost_JniTestHost_vmRecorded(JNIEnv*, jclass) {
    return JniHelper::getJavaVM() != nullptr;
}

JNIEXPORT jboolean JNICALL Java_vesu_testhost_JniTestHost_lookUp(JNIEnv* env, jclass, jstring classPath,
                                                                 jstring method, jstring signature, jstring tag) {
    std::string path = JniHelper::jstringToUtf8(env, classPath);
    std::string name = JniHelper::jstringToUtf8(env, method);
    std::string sig = JniHelper::jstringToUtf8(env, signature);
    std::string logTag = JniHelper::jstringToUtf8(env, tag);
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, path.c_str(), name.c_str(), sig.c_str(), logTag.c_str())) return false;
    // A successful lookup is not enough: it must have filled in the class, the method and the env
    // of this very thread.
    bool complete = info.env == env && info.classID && info.methodID;
    info.env->DeleteLocalRef(info.classID);
    return complete;
}

JNIEXPORT void JNICALL Java_vesu_testhost_JniTestHost_callRecord(JNIEnv* env, jclass, jstring text) {
    callRecord(JniHelper::jstringToUtf8(env, text));
}

JNIEXPORT jboolean JNICALL Java_vesu_testhost_JniTestHost_callAnswer(JNIEnv* env, jclass, jstring question) {
    JniMethodInfo info;
    // False here means a failed lookup, which the return value alone does not tell from a real
    // answer of false; the log may.
    if (!JniHelper::getStaticMethodInfo(info, kRecorder, "answer", "(Ljava/lang/String;)Z", kTag)) return false;
    jstring argument = JniHelper::newJavaString(info.env, JniHelper::jstringToUtf8(env, question));
    jboolean answer = info.env->CallStaticBooleanMethod(info.classID, info.methodID, argument);
    info.env->DeleteLocalRef(argument);
    info.env->DeleteLocalRef(info.classID);
    return answer;
}

JNIEXPORT jboolean JNICALL Java_vesu_testhost_JniTestHost_callFromNativeThread(JNIEnv* env, jclass, jstring text) {
    // Converted on this thread, since env and the local reference behind the text are not valid on
    // the worker.
    std::string utf8 = JniHelper::jstringToUtf8(env, text);
    bool called = false;
    std::thread worker([&] {
        JNIEnv* unused = nullptr;
        // GetEnv only asks and does not attach, so this proves that the thread was unknown to the
        // VM before getEnv is tried.
        bool wasDetached = JniHelper::getJavaVM()->GetEnv(reinterpret_cast<void**>(&unused), JNI_VERSION_1_6) ==
                           JNI_EDETACHED;
        // The order matters: getEnv has to supply an env to the detached thread before callRecord
        // uses one.
        called = wasDetached && JniHelper::getEnv(JNI_VERSION_1_6, kTag) && callRecord(utf8);
    });
    // The worker writes to locals of this function by reference, so it must have finished before
    // they are read or go away.
    worker.join();
    return called;
}

JNIEXPORT jboolean JNICALL Java_vesu_testhost_JniTestHost_envWithVersion(JNIEnv* env, jclass, jint version) {
    return JniHelper::getEnv(version, kTag) == env;
}

JNIEXPORT jstring JNICALL Java_vesu_testhost_JniTestHost_roundTrip(JNIEnv* env, jclass, jstring text) {
    return JniHelper::newJavaString(env, JniHelper::jstringToUtf8(env, text));
}

JNIEXPORT jbyteArray JNICALL Java_vesu_testhost_JniTestHost_utf8Of(JNIEnv* env, jclass, jstring text) {
    std::string utf8 = JniHelper::jstringToUtf8(env, text);
    // Sized in bytes, not characters: "é" takes two.
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(utf8.size()));
    if (bytes) env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()), reinterpret_cast<const jbyte*>(utf8.data()));
    return bytes;
}

JNIEXPORT jstring JNICALL Java_vesu_testhost_JniTestHost_fromUtf8(JNIEnv* env, jclass, jbyteArray bytes) {
    jsize length = env->GetArrayLength(bytes);
    std::string utf8(static_cast<size_t>(length), '\0');
    // The length comes from the array and not from a terminator, so zero bytes inside it reach the
    // string. An empty array skips the copy.
    if (length > 0) env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(&utf8[0]));
    return JniHelper::newJavaString(env, utf8);
}

JNIEXPORT jobjectArray JNICALL Java_vesu_testhost_JniTestHost_takeAndroidLog(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(logMutex);
        // Each line is handed out once; the Java strings are made after the lock is released.
        lines.swap(logLines);
    }
    return toJavaStringArray(env, lines);
}

}  // extern "C"
