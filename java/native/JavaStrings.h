#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "engine/platform/JniHelper.h"

// What the test natives hand back to Java: lines as a new String[] (null when
// the JVM cannot make it).
inline jobjectArray toJavaStringArray(JNIEnv* env, const std::vector<std::string>& lines) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    for (size_t i = 0; array && i < lines.size(); ++i) {
        jstring line = vesu::JniHelper::newJavaString(env, lines[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), line);
        env->DeleteLocalRef(line);
    }
    env->DeleteLocalRef(stringClass);
    return array;
}
