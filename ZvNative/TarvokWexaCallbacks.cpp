// The native methods of the Java host activity com.kavro.vesutarvok.TarvokWexa.
// The host calls them on the engine's rendering thread.
#include <jni.h>

#include "ZvNative/HostCallbacks.h"
#include "engine/platform/JniHelper.h"

extern "C" {

// The Java runtime finds these functions by their exported names: "Java_", the package and class
// with dots as underscores, then the method. Renaming the class or a method on one side alone
// breaks the link.
JNIEXPORT void JNICALL Java_com_kavro_vesutarvok_TarvokWexa_quitEngineCallback(JNIEnv*, jobject) {
    HostCallbacks::quitEngine();
}

JNIEXPORT void JNICALL Java_com_kavro_vesutarvok_TarvokWexa_changeDateValue(JNIEnv* env, jobject, jstring date) {
    if (!date) {  // no date at all, unlike an empty one, is refused like a date that is not text
        HostCallbacks::refuseMissingDate();
        return;
    }
    HostCallbacks::changeDateValue(vesu::JniHelper::jstringToUtf8(env, date));
}

JNIEXPORT void JNICALL Java_com_kavro_vesutarvok_TarvokWexa_playRecordFinished(JNIEnv*, jobject) {
    HostCallbacks::playRecordFinished();
}

JNIEXPORT void JNICALL Java_com_kavro_vesutarvok_TarvokWexa_startRecordFromMenu(JNIEnv*, jobject) {
    HostCallbacks::startRecordFromMenu();
}

JNIEXPORT void JNICALL Java_com_kavro_vesutarvok_TarvokWexa_deleteRecordFromMenu(JNIEnv*, jobject) {
    HostCallbacks::deleteRecordFromMenu();
}

JNIEXPORT void JNICALL Java_com_kavro_vesutarvok_TarvokWexa_reloadCache(JNIEnv*, jobject) {
    HostCallbacks::reloadCache();
}

}  // extern "C"
