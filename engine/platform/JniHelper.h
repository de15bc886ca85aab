#pragma once

#include <jni.h>

#include <string>

namespace vesu {

// What a static method lookup yields: the calling thread's environment, a
// local reference to the class (the caller deletes it) and the method id.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// The engine's JNI support. It works through the JavaVM it is given, so it
// needs no JVM at link time.
//
// Failures are written to the Android log with debug priority and the tag
// the caller passes; the lines are:
//   "Failed to get the Java environment: no Java VM is recorded"
//   "Failed to get the environment using AttachCurrentThread()"
//   "JNI interface version <major>.<minor> not supported" then
//   "Failed to get the environment using GetEnv()"
//   "Failed to find class of <class path>"
//   "Failed to find static method id of <method name>"
// A failed lookup leaves no Java exception pending.
//
// A thread that getEnv() attached is detached when that thread ends, so a
// native thread never keeps the JVM from shutting down. Any thread may call.
class JniHelper {
public:
    static constexpr const char* kDefaultTag = "JniHelper";

    // Records the VM (from JNI_OnLoad). nullptr forgets it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment for the JNI version, attaching the
    // thread when it is not attached. nullptr, logged, on failure.
    static JNIEnv* getEnv(jint version = JNI_VERSION_1_4, const char* logTag = kDefaultTag);

    // Looks up a static method afresh (nothing is cached). False, logged, with
    // info left empty, when the VM, the environment, the class or the method
    // cannot be had.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature, const char* logTag = kDefaultTag,
                                    jint version = JNI_VERSION_1_4);

    // Java string to standard UTF-8 (characters outside the BMP as 4 bytes,
    // NUL as one byte). "" for a null string; an unpaired surrogate becomes
    // U+FFFD.
    static std::string jstringToUtf8(JNIEnv* env, jstring text);
    // UTF-8 to a new local Java string; malformed bytes become U+FFFD.
    // nullptr when env is null or the JVM cannot make the string.
    static jstring newJavaString(JNIEnv* env, const std::string& utf8);

    // After a call into Java: when the method threw, describes and clears the
    // exception, so it is not pending for the next JNI call, and logs
    // "Host method <method> threw; cleared" with the tag. True when it threw.
    static bool clearHostException(JNIEnv* env, const char* method, const char* logTag = kDefaultTag);

    // Conversions behind the two above, usable without a JVM.
    static std::u16string utf8ToUtf16(const std::string& utf8);
    static std::string utf16ToUtf8(const std::u16string& utf16);
};

}  // namespace vesu
