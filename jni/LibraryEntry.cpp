#include "jni/LibraryEntry.h"

#include "engine/base/Log.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JniHelper.h"

using vesu::FileUtils;

jint LibraryEntry::onLoad(JavaVM* vm) {
    if (!vm) vesu::Log::error("JNI: the library was loaded without a Java VM; host calls will be skipped");
    vesu::JniHelper::setJavaVM(vm);
    FileUtils::getInstance().setHost(FileUtils::Host::Jni);
    // Pictures are opened straight from disk, so the cache is handed the file behind a packaged name.
    vesu::TextureCache::getInstance().setPathResolver(&LibraryEntry::diskPathOf);
    return kJniVersion;
}

std::string LibraryEntry::diskPathOf(const std::string& name) {
    std::string disk = FileUtils::getInstance().diskPathForAsset(name);
    // A missing picture keeps a name the decoder can report.
    return disk.empty() ? name : disk;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) { return LibraryEntry::onLoad(vm); }
