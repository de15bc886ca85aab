/*
 * JNI_OnLoad hands the VM to onLoad, which stores it, null included, then selects the JNI file
 * host and returns the version the VM checks.
 */
#include "jni/LibraryEntry.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JniHelper.h"

using vesu::FileUtils;

jint LibraryEntry::onLoad(JavaVM* vm) {
    if (!vm) vesu::Log::error("JNI: the library was loaded without a Java VM; host calls will be skipped");
    vesu::JniHelper::setJavaVM(vm);
    FileUtils::getInstance().setHost(FileUtils::Host::Jni);
    return kJniVersion;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) { return LibraryEntry::onLoad(vm); }
