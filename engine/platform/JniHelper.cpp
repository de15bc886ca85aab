/*
 * Gives native code access to Java through one recorded VM and converts strings between UTF-8 and
 * Java's UTF-16. setJavaVM must come first, since getEnv builds on that pointer and
 * getStaticMethodInfo builds on getEnv. Threads attached along the way are marked in a
 * thread-specific slot that detaches them when they end. The string functions copy raw UTF-16
 * units to or from the JVM and do the conversion here, because JNI's own UTF functions use a
 * modified form that encodes NUL and characters above U+FFFF differently.
 */
#include "engine/platform/JniHelper.h"

#include <pthread.h>

#include <atomic>

#include "engine/platform/AndroidLog.h"

namespace vesu {

namespace {

// Atomic because one thread records the VM while others may be reading it.
std::atomic<JavaVM*> recordedVM{nullptr};

void logDebug(const char* tag, const std::string& text) {
    AndroidLog::write(AndroidLog::Priority::Debug, tag ? tag : JniHelper::kDefaultTag, text);
}

// A thread-specific slot whose destructor detaches the threads we attached.
void detachOnExit(void* vm) {
    // Runs on the ending thread itself, which is needed because DetachCurrentThread acts on its
    // caller.
    if (vm) static_cast<JavaVM*>(vm)->DetachCurrentThread();
}

pthread_key_t attachedThreadKey() {
    // The static initialiser runs once even when threads race, so they share one key while each
    // has its own value under it.
    static pthread_key_t key = [] {
        pthread_key_t k;
        pthread_key_create(&k, detachOnExit);
        return k;
    }();
    return key;
}

// Most JNI functions must not be called while an exception is pending, so failed lookups pass
// through here before going on.
void clearPendingException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

constexpr char32_t kReplacement = 0xFFFD;

// Writes one code point as 1 to 4 bytes, lead byte first, then 6 bits per byte: U+20AC becomes E2
// 82 AC. The callers pass no surrogates.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i; malformed input
// (bad lead, truncation, overlong form, surrogate, above U+10FFFF) yields
// U+FFFD and skips one byte.
char32_t decodeUtf8(const std::string& text, size_t& i) {
    auto byteAt = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byteAt(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The high bits of the lead give the number of bytes that follow: 110 means 1, 1110 means 2
    // and 11110 means 3.
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
    if (extra == 0) {  // a stray continuation byte or an invalid lead
        ++i;
        return kReplacement;
    }
    // Keeps the payload bits of the lead: 5, 4 or 3 of them for 1, 2 or 3 following bytes.
    char32_t c = lead & (0x3F >> extra);
    for (size_t k = 1; k <= static_cast<size_t>(extra); ++k) {
        if (i + k >= text.size() || (byteAt(i + k) & 0xC0) != 0x80) {
            // Only the lead is skipped, so a valid character after a cut-off sequence survives: E2
            // 41 gives U+FFFD and then "A".
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (byteAt(i + k) & 0x3F);
    }
    // Indexed by extra, the lowest value that needs that length. C0 80 decodes to 0, below 0x80,
    // so it is rejected as overlong, and the 80 left over then yields a second U+FFFD.
    static const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(extra) + 1;
    return c;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { recordedVM = vm; }

JavaVM* JniHelper::getJavaVM() { return recordedVM.load(); }

JNIEnv* JniHelper::getEnv(jint version, const char* logTag) {
    JavaVM* vm = recordedVM.load();
    if (!vm) {
        logDebug(logTag, "Failed to get the Java environment: no Java VM is recorded");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), version);
    // A thread that already belongs to the VM leaves here, so its slot is not set and it is not
    // detached at its end.
    if (status == JNI_OK) return env;
    if (status == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || !env) {
            logDebug(logTag, "Failed to get the environment using AttachCurrentThread()");
            return nullptr;
        }
        // A non-null value makes the key's destructor run at thread exit; the value is the VM to
        // detach from.
        pthread_setspecific(attachedThreadKey(), vm);
        return env;
    }
    if (status == JNI_EVERSION) {
        // The major version is in the upper 16 bits and the minor in the lower: 0x00010004 prints
        // as 1.4.
        logDebug(logTag, "JNI interface version " + std::to_string(version >> 16) + "." +
                             std::to_string(version & 0xFFFF) + " not supported");
    }
    logDebug(logTag, "Failed to get the environment using GetEnv()");
    return nullptr;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature, const char* logTag, jint version) {
    // Cleared first, so no failure path can leave values from an earlier lookup.
    info = JniMethodInfo{};
    if (!classPath || !methodName || !signature) {
        logDebug(logTag, "Failed to find static method id: class path, method name or signature missing");
        return false;
    }
    JNIEnv* env = getEnv(version, logTag);
    if (!env) return false;
    jclass found = env->FindClass(classPath);
    if (!found) {
        clearPendingException(env);
        logDebug(logTag, std::string("Failed to find class of ") + classPath);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(found, methodName, signature);
    if (!method) {
        clearPendingException(env);
        // The caller receives the class reference only on success, so it has to be released here.
        env->DeleteLocalRef(found);
        logDebug(logTag, std::string("Failed to find static method id of ") + methodName);
        return false;
    }
    info.env = env;
    info.classID = found;
    info.methodID = method;
    return true;
}

std::u16string JniHelper::utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    // Enough for any input, as no sequence produces more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = decodeUtf8(utf8, i);
        if (c >= 0x10000) {
            // Splits the 20 bits left after the subtraction into two halves: U+1F600 becomes
            // 0xF600, giving D83D and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string JniHelper::utf16ToUtf8(const std::u16string& utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // A high surrogate counts as a pair only with a low one right behind it; the extra
        // increment then skips the second unit. Others fall through to the replacement.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string JniHelper::jstringToUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&units[0]));
    // A pending exception means the units may not have been filled in, so the result is dropped.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::string();
    }
    return utf16ToUtf8(units);
}

jstring JniHelper::newJavaString(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    std::u16string units = utf8ToUtf16(utf8);
    jstring result = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!result) clearPendingException(env);
    return result;
}

bool JniHelper::clearHostException(JNIEnv* env, const char* method, const char* logTag) {
    if (!env || !env->ExceptionCheck()) return false;
    // Describing comes first, since clearing discards the exception it would print.
    env->ExceptionDescribe();
    env->ExceptionClear();
    AndroidLog::print(AndroidLog::Priority::Debug, logTag, "Host method %s threw; cleared", method ? method : "?");
    return true;
}

}  // namespace vesu
