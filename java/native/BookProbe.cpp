// Test-only natives of vesu.testhost.BookProbe. They are built into the JNI
// test build of the book (libvesutarvok_jnitest, the objects of libvesutarvok
// plus this file), never into libvesutarvok itself: they point the file
// utilities at the built assets and a temporary data folder, drive the sound
// manager and the narration player, and report what the engine did.
#include <jni.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Classes/FileOperation.h"
#include "Classes/ImagePicker.h"
#include "Classes/ImagePickerDelegate.h"
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "Classes/SplashScreen.h"
#include "Classes/ZvVoiceCallback.h"
#include "ZvMediaPlayer/ZvMediaPlayer.h"
#include "ZvNative/HostCallbacks.h"
#include "ZvNative/JNICalls.h"
#include "ZvNative/ZvAnalyticJNI.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/InputDispatcher.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/TextInputDelegate.h"
#include "engine/platform/AndroidLog.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/Mp3Frames.h"
#include "java/native/JavaStrings.h"
#include "jni/EngineEntry.h"
#include "tests/book/DedicationDouble.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using vesu::JniHelper;

namespace {

// Guards logLines, which the log sinks append to through keepLine and takeLog empties.
std::mutex logMutex;
std::vector<std::string> logLines;

void keepLine(std::string line) {
    std::lock_guard<std::mutex> lock(logMutex);
    logLines.push_back(std::move(line));
}

// Counts the completion calls. The count is never set back, so a test has to compare it with an
// earlier reading.
class VoiceListener : public ZvVoiceCallback {
public:
    void onVoiceDone() override { ++told; }
    int told = 0;
};
// Lives as long as the library, because listenForVoice hands its address to the sound manager and
// nothing here takes it back.
VoiceListener voiceListener;

// Keeps what the keyboard sends; each delete shows as "<del>".
class TypingProbe : public vesu::TextInputDelegate {
public:
    // Text and deletes go into one string in the order they arrive, and a delete removes nothing:
    // "ab", one delete, then "c" reads "ab<del>c".
    void insertText(const std::string& text) override { typed += text; }
    void deleteBackward() override { typed += "<del>"; }
    std::string typed;
};
TypingProbe typingProbe;

// Both are counted by the observer that captureLogs adds, so they stay 0 until that has been
// called. The second counts just the events that carried an object.
int foregroundEvents = 0;
int foregroundEventsWithObject = 0;

MediaPlayer::ZvMediaPlayer* player() { return MediaPlayer::ZvMediaPlayer::sharedEngine(); }

std::string utf8(JNIEnv* env, jstring text) { return JniHelper::jstringToUtf8(env, text); }

// Looks at the direct children of the running scene only. The pointer comes back without a
// reference, so whoever keeps it must retain it, as watchSplash does.
SplashScreen* runningSplash() {
    vesu::Scene* scene = vesu::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (vesu::Node* child : scene->getChildren())
        if (auto* splash = dynamic_cast<SplashScreen*>(child)) return splash;
    return nullptr;
}

// NOTE: retained while watched.
SplashScreen* watchedSplash = nullptr;

// An object's address as a number, with 0 for null, so that Java can tell whether two calls saw
// the same object. It does not keep the object alive, and a later object may get the same address.
jlong identity(const void* object) { return static_cast<jlong>(reinterpret_cast<intptr_t>(object)); }

// NOTE: retained while it exists.
book::testkit::DedicationDouble* dedication = nullptr;

// Runs the JNICalls method with the given name and returns whether there is one. The result of the
// method itself goes into answer, which only the two queries write, so the caller must initialise
// it.
bool callJniMethod(const std::string& method, const char* argument, bool& answer) {
    using Call = void (*)();
    // Methods without argument or result share one signature and can be found in a table; those
    // that take an argument or return something are handled one by one below.
    static const std::pair<const char*, Call> plain[] = {
        {"quitQuestionAndroid", &JNICalls::quitQuestionAndroid}, {"closeLoadingDialog", &JNICalls::closeLoadingDialog},
        {"showDatePicker", &JNICalls::showDatePicker},           {"dismissDatePicker", &JNICalls::dismissDatePicker},
        {"showRecordButton", &JNICalls::showRecordButton},       {"initRecord", &JNICalls::initRecord},
        {"startRecord", &JNICalls::startRecord},                 {"stopRecord", &JNICalls::stopRecord},
        {"playRecord", &JNICalls::playRecord},                   {"stopPlayRecord", &JNICalls::stopPlayRecord}};
    for (const auto& [name, call] : plain) {
        if (method != name) continue;
        call();
        return true;
    }
    if (method == "openURL") JNICalls::openURL(argument);
    else if (method == "openApp") JNICalls::openApp(argument);
    else if (method == "isAppInstalled") answer = JNICalls::isAppInstalled(argument);
    else if (method == "checkRecord") answer = JNICalls::checkRecord();
    else return false;
    return true;
}

// Keeps the calls as strings, so that their number, order and value all reach Java in one array.
class PickerDelegate : public ImagePickerDelegate {
public:
    void onImagePicked(bool picked) override { told.push_back(picked ? "true" : "false"); }
    std::vector<std::string> told;
};
PickerDelegate pickerDelegate;

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_vesu_testhost_BookProbe_vmRecorded(JNIEnv* env, jclass) {
    JavaVM* vm = nullptr;
    // The null check keeps a missing VM from passing as a match when the helper has none recorded
    // either.
    return env->GetJavaVM(&vm) == JNI_OK && vm && JniHelper::getJavaVM() == vm;
}

// JNI_OnLoad again, with this VM: what it returns is what the VM was told at load.
JNIEXPORT jint JNICALL Java_vesu_testhost_BookProbe_libraryEntryVersion(JNIEnv* env, jclass) {
    JavaVM* vm = nullptr;
    // No JNI version is 0, so a failure here can't be mistaken for the library's answer.
    if (env->GetJavaVM(&vm) != JNI_OK) return 0;
    return JNI_OnLoad(vm, nullptr);
}

JNIEXPORT jboolean JNICALL Java_vesu_testhost_BookProbe_filesArePackaged(JNIEnv*, jclass) {
    return vesu::FileUtils::getInstance().getHost() == vesu::FileUtils::Host::Jni;
}

JNIEXPORT jstring JNICALL Java_vesu_testhost_BookProbe_fullPathOf(JNIEnv* env, jclass, jstring name) {
    return JniHelper::newJavaString(env, vesu::FileUtils::getInstance().fullPathForFilename(utf8(env, name)));
}

JNIEXPORT jstring JNICALL Java_vesu_testhost_BookProbe_dataFolder(JNIEnv* env, jclass) {
    return JniHelper::newJavaString(env, FileOperation::getFilePath());
}

JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_useFolders(JNIEnv* env, jclass, jstring assets, jstring data) {
    vesu::FileUtils& files = vesu::FileUtils::getInstance();
    files.setSearchRoots({utf8(env, assets)});
    files.setWritablePath(utf8(env, data));
}

JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_useFixedFrameStep(JNIEnv*, jclass, jdouble seconds) {
    EngineEntry::useFixedFrameStep(seconds);
}

JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_openAfterSplash(JNIEnv*, jclass, jint scene) {
    // The number is cast without a check, so the Java side must pass the value of an existing
    // SceneList entry.
    EngineEntry::setSceneAfterSplash(static_cast<SceneList>(scene));
}

// Length of an MP3 file in seconds, found by reading it whole and walking its frames. Both an
// unreadable file and one whose frames are not valid give -1.
JNIEXPORT jdouble JNICALL Java_vesu_testhost_BookProbe_narrationSeconds(JNIEnv* env, jclass, jstring path) {
    vesu::FileUtils& files = vesu::FileUtils::getInstance();
    std::string bytes;
    if (!files.getContents(files.fullPathForFilename(utf8(env, path)), bytes)) return -1;
    vesu::Mp3Frames frames = vesu::Mp3Frames::walk(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return frames.valid ? frames.seconds : -1;
}

JNIEXPORT jboolean JNICALL Java_vesu_testhost_BookProbe_hasRenderer(JNIEnv*, jclass) {
    return EngineEntry::hasRenderer() ? JNI_TRUE : JNI_FALSE;
}

// Sends engine and Android log lines to keepLine and starts counting the foreground events. Lines
// logged before this call are not kept, so a test that wants them all has to call it first.
JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_captureLogs(JNIEnv*, jclass) {
    vesu::Log::setSink([](vesu::Log::Level level, const std::string& line) {
        // Every level other than Error is marked "I".
        keepLine((level == vesu::Log::Level::Error ? "E " : "I ") + line);
    });
    vesu::AndroidLog::setSink([](vesu::AndroidLog::Priority priority, const std::string& tag, const std::string& text) {
        keepLine(std::string(1, vesu::AndroidLog::letter(priority)) + "/" + tag + ": " + text);
    });
    // The counter's address serves as the observer; as a static it stays valid and unique for as
    // long as the library is loaded.
    vesu::NotificationCenter::shared().addObserver(&foregroundEvents, "event_come_to_foreground",
                                                   [](vesu::Ref* object) {
                                                       ++foregroundEvents;
                                                       if (object) ++foregroundEventsWithObject;
                                                   });
}

// Engine lines as "I <line>" or "E <line>", Android log lines as "D/<tag>: <text>", oldest first.
JNIEXPORT jobjectArray JNICALL Java_vesu_testhost_BookProbe_takeLog(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    {
        // The lock covers only the swap. Building the Java array while holding it would deadlock
        // if that logged a line, since keepLine takes the same non-recursive mutex. The swap also
        // means that a line is handed out just once.
        std::lock_guard<std::mutex> lock(logMutex);
        lines.swap(logLines);
    }
    return toJavaStringArray(env, lines);
}

JNIEXPORT jint JNICALL Java_vesu_testhost_BookProbe_foregroundEvents(JNIEnv*, jclass) { return foregroundEvents; }

JNIEXPORT jint JNICALL Java_vesu_testhost_BookProbe_foregroundEventsWithObject(JNIEnv*, jclass) {
    return foregroundEventsWithObject;
}

JNIEXPORT jlong JNICALL Java_vesu_testhost_BookProbe_application(JNIEnv*, jclass) {
    return identity(vesu::Application::getInstance());
}

JNIEXPORT jlong JNICALL Java_vesu_testhost_BookProbe_runningScene(JNIEnv*, jclass) {
    return identity(vesu::Director::getInstance()->getRunningScene());
}

JNIEXPORT jlong JNICALL Java_vesu_testhost_BookProbe_totalFrames(JNIEnv*, jclass) {
    return static_cast<jlong>(vesu::Director::getInstance()->getTotalFrames());
}

JNIEXPORT jboolean JNICALL Java_vesu_testhost_BookProbe_splashRunning(JNIEnv*, jclass) {
    return runningSplash() ? JNI_TRUE : JNI_FALSE;
}

// Keeps (retains) the splash layer of the running scene, so that its state
// can be read after the scene has gone. False when there is none.
JNIEXPORT jboolean JNICALL Java_vesu_testhost_BookProbe_watchSplash(JNIEnv*, jclass) {
    SplashScreen* splash = runningSplash();
    // Retains the new splash before releasing the old one, so watching the same layer twice can't
    // drop its last reference in between. With no splash running, the one watched before is let go
    // and nothing is watched.
    if (splash) splash->retain();
    if (watchedSplash) watchedSplash->release();
    watchedSplash = splash;
    return splash ? JNI_TRUE : JNI_FALSE;
}

// -1: no splash watched; 0: it waits; 1: it asked for the cover.
JNIEXPORT jint JNICALL Java_vesu_testhost_BookProbe_watchedSplashState(JNIEnv*, jclass) {
    if (!watchedSplash) return -1;
    return watchedSplash->isSwitched() ? 1 : 0;
}

JNIEXPORT jint JNICALL Java_vesu_testhost_BookProbe_managerScene(JNIEnv*, jclass) {
    return static_cast<jint>(SceneManager::getInstance()->getCurrentScene());
}

JNIEXPORT jint JNICALL Java_vesu_testhost_BookProbe_activeTouches(JNIEnv*, jclass) {
    return static_cast<jint>(vesu::Director::getInstance()->getInputDispatcher().activeTouchCount());
}

// Starts a typing session with an empty record; takeTyped ends it and returns what came in
// between.
JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_attachKeyboard(JNIEnv*, jclass) {
    typingProbe.typed.clear();
    vesu::Director::getInstance()->getInputDispatcher().attachTextInput(&typingProbe);
}

JNIEXPORT jstring JNICALL Java_vesu_testhost_BookProbe_takeTyped(JNIEnv* env, jclass) {
    // Detaches first, so the probe gets no more input once its text has been read. The text is
    // copied to Java before it is cleared, which leaves nothing over for the next session.
    vesu::Director::getInstance()->getInputDispatcher().detachTextInput(&typingProbe);
    jstring typed = JniHelper::newJavaString(env, typingProbe.typed);
    typingProbe.typed.clear();
    return typed;
}

JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_playVoice(JNIEnv*, jclass, jint id) {
    SoundManager::getInstance()->playVoice(id);
}

JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_stopVoice(JNIEnv*, jclass) {
    SoundManager::getInstance()->stopVoice();
}

JNIEXPORT jstring JNICALL Java_vesu_testhost_BookProbe_currentVoicePath(JNIEnv* env, jclass) {
    return JniHelper::newJavaString(env, SoundManager::getInstance()->getCurrentVoicePath());
}

JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_listenForVoice(JNIEnv*, jclass) {
    SoundManager::getInstance()->setOnCompletionCallback(&voiceListener);
}

JNIEXPORT jint JNICALL Java_vesu_testhost_BookProbe_voiceListenerTold(JNIEnv*, jclass) { return voiceListener.told; }

JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_preloadMedia(JNIEnv* env, jclass, jstring path) {
    // The converted string is a temporary that lives until the end of this statement, so the
    // pointer is good for the duration of the call only. The same holds in playMedia.
    player()->preloadMedia(utf8(env, path).c_str());
}

JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_playMedia(JNIEnv* env, jclass, jstring path, jboolean loop) {
    player()->playMedia(utf8(env, path).c_str(), loop == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_stopMedia(JNIEnv*, jclass, jboolean release) {
    player()->stopMedia(release == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_rewindMedia(JNIEnv*, jclass) { player()->rewindMedia(); }

JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_endMedia(JNIEnv*, jclass) { player()->end(); }

JNIEXPORT jboolean JNICALL Java_vesu_testhost_BookProbe_isMediaPlaying(JNIEnv*, jclass) {
    return player()->isMediaPlaying() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jfloat JNICALL Java_vesu_testhost_BookProbe_getMediaVolume(JNIEnv*, jclass) {
    return player()->getMediaVolume();
}

JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_setMediaVolume(JNIEnv*, jclass, jfloat volume) {
    player()->setMediaVolume(volume);
}

JNIEXPORT jboolean JNICALL Java_vesu_testhost_BookProbe_willPlayMedia(JNIEnv*, jclass) {
    return player()->willPlayMedia() ? JNI_TRUE : JNI_FALSE;
}

// Calls one JNICalls method by name with the argument (those that take none
// ignore it); returns the answer of the two queries, false for the rest.
JNIEXPORT jboolean JNICALL Java_vesu_testhost_BookProbe_callHost(JNIEnv* env, jclass, jstring method,
                                                                  jstring argument) {
    bool answer = false;
    std::string text = utf8(env, argument);
    // A null argument is passed on as null, not as an empty string, so tests can try both. An
    // unknown method name puts an error line among those takeLog returns, because the false result
    // alone looks like a query's answer.
    if (!callJniMethod(utf8(env, method), argument ? text.c_str() : nullptr, answer))
        keepLine("E BookProbe: no JNICalls method " + utf8(env, method));
    return answer ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_vesu_testhost_BookProbe_birthday(JNIEnv* env, jclass) {
    return JniHelper::newJavaString(env, SceneManager::getInstance()->getBirthday());
}

JNIEXPORT jint JNICALL Java_vesu_testhost_BookProbe_reloadCount(JNIEnv*, jclass) {
    return HostCallbacks::getReloadCount();
}

JNIEXPORT jboolean JNICALL Java_vesu_testhost_BookProbe_directorEnded(JNIEnv*, jclass) {
    return vesu::Director::getInstance()->isEnded() ? JNI_TRUE : JNI_FALSE;
}

// Puts a dedication page double into the running scene (true), or takes it out (false).
JNIEXPORT void JNICALL Java_vesu_testhost_BookProbe_showDedicationPage(JNIEnv*, jclass, jboolean shown) {
    // Taken out in both cases: to hide it, and because a node must leave its old parent before it
    // can be added to the scene running now.
    if (dedication && dedication->getParent()) dedication->removeFromParentAndCleanup(true);
    if (!shown) return;
    if (!dedication) {
        // Made once and then reused. The extra reference keeps it alive while it is in no scene,
        // so the events it has recorded can still be read after it was taken out.
        dedication = vesu::createZeroed<book::testkit::DedicationDouble>();
        dedication->retain();
    }
    // Without a running scene the double exists but is shown nowhere until the next call.
    if (vesu::Scene* scene = vesu::Director::getInstance()->getRunningScene()) scene->addChild(dedication, 5);
}

JNIEXPORT jobjectArray JNICALL Java_vesu_testhost_BookProbe_takeDedicationEvents(JNIEnv* env, jclass) {
    std::vector<std::string> events;
    // Swapping empties the double's list, so an event is reported once. If the page was never
    // shown, the array is empty.
    if (dedication) events.swap(dedication->events);
    return toJavaStringArray(env, events);
}

// What the stand-in's photo frame shows besides a photo picker: "W x H" (content
// size) of the profile picture when that is all it shows, "" when it shows
// nothing, "other" otherwise.
JNIEXPORT jstring JNICALL Java_vesu_testhost_BookProbe_photoFrame(JNIEnv* env, jclass) {
    vesu::Node* frame = dedication ? dedication->getPhoto() : nullptr;
    // Everything in the frame that is not an ImagePicker. One child that is the profile picture
    // gives its size; any other child, or a second one beside the picture, leaves the text at
    // "other".
    std::vector<vesu::Node*> shown;
    if (frame)
        for (vesu::Node* child : frame->getChildren())
            if (!dynamic_cast<ImagePicker*>(child)) shown.push_back(child);
    std::string text = shown.empty() ? "" : "other";
    vesu::Sprite* picture = SceneManager::getInstance()->getProfilePic();
    if (shown.size() == 1 && shown.front() == picture) {
        vesu::Size size = picture->getContentSize();
        // The casts cut off fractions, so a picture of 120 by 90.5 reads "120 x 90".
        text = std::to_string(int(size.width)) + " x " + std::to_string(int(size.height));
    }
    return JniHelper::newJavaString(env, text);
}

JNIEXPORT jfloat JNICALL Java_vesu_testhost_BookProbe_profilePicScale(JNIEnv*, jclass) {
    vesu::Sprite* picture = SceneManager::getInstance()->getProfilePic();
    // Zero stands for no profile picture.
    return picture ? picture->getScale() : 0.0f;
}

JNIEXPORT jboolean JNICALL Java_vesu_testhost_BookProbe_pickImage(JNIEnv*, jclass) {
    // Without a dedication double the picker is given a null frame. The outcome arrives later or
    // at once through pickerDelegate, apart from the value returned here.
    vesu::Node* frame = dedication ? dedication->getPhoto() : nullptr;
    return ImagePicker::pickImage(frame, vesu::Point(0, 0), &pickerDelegate) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_vesu_testhost_BookProbe_pickerWorking(JNIEnv*, jclass) {
    return ImagePicker::isWorking() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jobjectArray JNICALL Java_vesu_testhost_BookProbe_takePickerDelegateCalls(JNIEnv* env, jclass) {
    std::vector<std::string> told;
    // Leaves the delegate's list empty, so the next call returns only what was told since this
    // one.
    told.swap(pickerDelegate.told);
    return toJavaStringArray(env, told);
}

// The parameter array of one of three dictionaries: 0 an empty one, 1 a
// string then the integer 5, 2 one value of every other kind.
JNIEXPORT jobjectArray JNICALL Java_vesu_testhost_BookProbe_parameterArray(JNIEnv*, jclass, jint which) {
    using Value = ZvAnalytic::Value;
    using Kind = Value::Kind;
    // Left empty for 0 and for numbers above 2. An entry is a key with a kind, a text and an
    // integer; the field that doesn't belong to the kind is left "" or 0, as in the integer 5 with
    // its empty text.
    ZvAnalytic::Parameters parameters;
    if (which == 1) {
        parameters = {{"page", {Kind::String, "Page 1", 0}}, {"seconds", {Kind::Integer, "", 5}}};
    } else if (which == 2) {
        parameters = {{"nested", {Kind::Dictionary, "", 0}}, {"list", {Kind::Array, "", 0}},
                      {"odd", {Kind::Other, "", 0}},         {"gone", {Kind::Missing, "", 0}},
                      {"below", {Kind::Integer, "", -12}}};
    }
    // A negative number passes a null dictionary, which is a different case from the empty one
    // that 0 gives.
    return jobjectArrayFromDictionary(which < 0 ? nullptr : &parameters);
}

}  // extern "C"
