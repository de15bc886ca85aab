#include "jni/LibraryEntry.h"

#include <cstring>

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
    if (name.empty() || FileUtils::isAbsolutePath(name)) return name;
    const size_t prefixLength = std::strlen(FileUtils::kPackagedPrefix);
    const bool packaged = name.compare(0, prefixLength, FileUtils::kPackagedPrefix) == 0;
    const std::string relative = packaged ? name.substr(prefixLength) : name;
    FileUtils& files = FileUtils::getInstance();
    for (const std::string& root : files.getSearchRoots()) {
        std::string candidate = root + "/" + relative;
        if (files.isFileExist(candidate)) return candidate;
    }
    return FileUtils::kPackagedPrefix + relative;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) { return LibraryEntry::onLoad(vm); }
