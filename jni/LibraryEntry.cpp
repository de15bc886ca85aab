/*
 * Prepares the engine's file access and JNI support for an Android host: loading the library
 * records the VM and selects the JNI file layout, after which the activity's natives name the
 * package and the data folder, a null Java string counting as an empty one.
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

bool LibraryEntry::usePackage(const std::string& packagePath) {
    // Kept apart from the unreadable package below, so the log tells which of the two happened.
    if (packagePath.empty()) {
        vesu::Log::error("JNI: the activity named no package file; the assets cannot be read");
        return false;
    }
    if (!FileUtils::getInstance().usePackage(packagePath)) {
        vesu::Log::error("JNI: the package %s cannot be read; the assets are missing", packagePath.c_str());
        return false;
    }
    return true;
}

void LibraryEntry::useDataFolder(const std::string& folder) {
    // A relative path would depend on the process's working directory, so it is refused. An empty
    // one is let through to setWritablePath, where it stands for the default.
    if (!folder.empty() && !FileUtils::isAbsolutePath(folder)) {
        vesu::Log::error("JNI: the data folder %s is not an absolute path; the default is kept", folder.c_str());
        return;
    }
    FileUtils::getInstance().setWritablePath(folder);
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) { return LibraryEntry::onLoad(vm); }

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuActivity_nativeSetPackagePath(JNIEnv* env, jclass, jstring path) {
    LibraryEntry::usePackage(path ? vesu::JniHelper::jstringToUtf8(env, path) : std::string());
}

JNIEXPORT void JNICALL Java_org_vesu_engine_VesuActivity_nativeSetDataFolder(JNIEnv* env, jclass, jstring folder) {
    LibraryEntry::useDataFolder(folder ? vesu::JniHelper::jstringToUtf8(env, folder) : std::string());
}

}  // extern "C"
