/*
 * Flattens event parameters into a Java string array. The array is allocated at its full size
 * first, then each pair is turned to text, logged and written to two neighbouring slots. The Java
 * references made on the way are dropped as soon as they have served.
 */
#include "ZvNative/ZvAnalyticJNI.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"

using vesu::Log;

namespace {

std::string valueText(const ZvAnalytic::Value& value) {
    using Kind = ZvAnalytic::Value::Kind;
    switch (value.kind) {
        case Kind::Dictionary: return "Dictionary";
        case Kind::Array: return "Array";
        case Kind::String: return value.text;
        case Kind::Integer: return std::to_string(value.number);
        // Missing and Other both end here.
        default: return "Unknown Object";
    }
}

void setSlot(JNIEnv* env, jobjectArray array, jsize index, const std::string& text) {
    jstring element = vesu::JniHelper::newJavaString(env, text);
    env->SetObjectArrayElement(array, index, element);
    // The array keeps its own reference to the string. Without this, each pair would leave two
    // local references behind.
    if (element) env->DeleteLocalRef(element);
}

}  // namespace

jobjectArray jobjectArrayFromDictionary(const ZvAnalytic::Parameters* dictionary) {
    JNIEnv* env = vesu::JniHelper::getEnv(JNI_VERSION_1_6);
    if (!env) return nullptr;
    if (!dictionary || dictionary->empty()) return nullptr;
    jclass stringClass = env->FindClass("java/lang/String");
    // Two slots per pair: three pairs make six slots, with pair n's key at 2n and its value at 2n
    // + 1, counting from 0.
    jobjectArray array =
        stringClass ? env->NewObjectArray(static_cast<jsize>(dictionary->size() * 2), stringClass, nullptr) : nullptr;
    if (stringClass) env->DeleteLocalRef(stringClass);
    if (!array) {
        // A failed class lookup or allocation leaves a Java exception pending, which would upset
        // the caller's next JNI call.
        if (env->ExceptionCheck()) env->ExceptionClear();
        Log::info("failed to create a new jobjectArray");
        return nullptr;
    }
    jsize slot = 0;
    for (const auto& [key, value] : *dictionary) {
        std::string text = valueText(value);
        Log::info("%s", text.c_str());
        Log::info("%s", text.c_str());
        Log::info("-----key: %s,value : %s", key.c_str(), text.c_str());
        Log::info("-----key: %s,value : %s", key.c_str(), text.c_str());
        setSlot(env, array, slot++, key);
        setSlot(env, array, slot++, text);
    }
    return array;
}
