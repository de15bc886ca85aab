/*
 * Passes the book's playback requests on to the host's player as plain function calls and brings
 * the end-of-file report back to one listener. Asset names go through hostPath before the host
 * sees them. The object keeps no playback state: playing and volume are asked of the host each
 * time, so the listener pointer is all it holds.
 */
#include "ZvMediaPlayer/ZvMediaPlayer.h"

#include <functional>
#include <string>
#include <typeinfo>

#include "ZvMediaPlayer/ZvMediaPlayerJNI.h"
#include "engine/platform/FileUtils.h"

namespace MediaPlayer {

namespace {
constexpr const char kPackagedPrefix[] = "assets/";
// sizeof also counts the closing NUL, so one is taken off: 8 - 1 = 7 characters.
constexpr size_t kPackagedPrefixLength = sizeof(kPackagedPrefix) - 1;
}  // namespace

ZvMediaPlayer* ZvMediaPlayer::sharedEngine() {
    static ZvMediaPlayer* player = new ZvMediaPlayer();
    return player;
}

std::string ZvMediaPlayer::hostPath(const char* path) {
    std::string full = vesu::FileUtils::getInstance().fullPathForFilename(path ? path : "");
    // Only a leading match is cut: "assets/voice/a.mp3" becomes "voice/a.mp3", while
    // "/data/assets/a.mp3" stays whole. A path shorter than the prefix simply compares unequal.
    if (full.compare(0, kPackagedPrefixLength, kPackagedPrefix) == 0) full.erase(0, kPackagedPrefixLength);
    return full;
}

void ZvMediaPlayer::end() { endZvMediaPlayerJNI(); }

void ZvMediaPlayer::preloadMedia(const char* path) { preloadMediaJNI(hostPath(path).c_str()); }

void ZvMediaPlayer::unloadMedia() { unloadMediaJNI(); }

// The temporary string from hostPath lives until the call returns, so the pointer is valid only
// that long.
void ZvMediaPlayer::playMedia(const char* path, bool loop) { playMediaJNI(hostPath(path).c_str(), loop); }

void ZvMediaPlayer::stopMedia(bool release) {
    stopMediaJNI();
    if (release) unloadMedia();
}

void ZvMediaPlayer::pauseMedia() { pauseMediaJNI(); }

void ZvMediaPlayer::resumeMedia() { resumeMediaJNI(); }

void ZvMediaPlayer::rewindMedia() { rewindMediaJNI(); }

bool ZvMediaPlayer::isMediaPlaying() { return isMediaPlayingJNI(); }

float ZvMediaPlayer::getMediaVolume() { return getMediaVolumeJNI(); }

void ZvMediaPlayer::setMediaVolume(float volume) { setMediaVolumeJNI(volume); }

void ZvMediaPlayer::onCompletionCallback() {
    if (listener_) listener_->onMediaCompletion();
}

long ZvMediaPlayer::getClassTypeInfo() const {
    // Hashed once, on the first call. The value depends on the compiler's type name and the
    // library's hash, so it should not be stored or compared across builds.
    static const long id = static_cast<long>(std::hash<std::string>()(typeid(*this).name()));
    return id;
}

}  // namespace MediaPlayer
