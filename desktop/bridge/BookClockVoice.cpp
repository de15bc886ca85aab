/*
 * Measures a file once in play(), then adds up book time in onFrame() until that length is
 * reached. countTo() is where position_ grows, and lastSeen_ marks the moment up to which time has
 * been counted.
 */
#include "desktop/bridge/BookClockVoice.h"

#include <cstdint>
#include <set>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Mp3Frames.h"

namespace {

constexpr const char* kFrameHook = "desktop-book-clock-voice";

// The length of the MP3 at `path` in seconds, or a negative value (logged once per path).
double lengthOf(const std::string& path) {
    static std::set<std::string> reported;
    vesu::FileUtils& files = vesu::FileUtils::getInstance();
    std::string full = files.fullPathForFilename(path);
    std::string bytes;
    if (path.empty() || !files.isFileExist(full) || !files.getContents(full, bytes)) {
        if (reported.insert(path).second) vesu::Log::error("DESKTOP: cannot time the narration \"%s\": file not found", path.c_str());
        return -1;
    }
    vesu::Mp3Frames frames = vesu::Mp3Frames::walk(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!frames.valid || frames.seconds <= 0) {
        if (reported.insert(path).second)
            vesu::Log::error("DESKTOP: cannot time the narration \"%s\": %s", path.c_str(),
                             frames.valid ? "no audio frames" : frames.problem.c_str());
        return -1;
    }
    return frames.seconds;
}

}  // namespace

double BookClockVoice::bookSeconds() { return vesu::Director::getInstance()->getSecondsRunning(); }

void BookClockVoice::play(const std::string& path) {
    stop();
    // rewind() passes path_ itself as the argument, so stop() must not clear it. Storing it before
    // the length check lets a later rewind() try a failed file again.
    path_ = path;
    double length = lengthOf(path);
    if (length < 0) return;
    length_ = length;
    position_ = 0;
    lastSeen_ = bookSeconds();
    playing_ = true;
    paused_ = false;
    vesu::Director::getInstance()->addFrameHook(kFrameHook, [this] { onFrame(); });
}

void BookClockVoice::stop() {
    playing_ = false;
    paused_ = false;
    length_ = 0;
    position_ = 0;
}

void BookClockVoice::pause() {
    if (!playing_ || paused_) return;
    // Adds the time since the last frame, which would be lost once resume() moves lastSeen_.
    countTo(bookSeconds());
    paused_ = true;
}

void BookClockVoice::resume() {
    if (!playing_ || !paused_) return;
    // Leaves the pause out of the count: paused at 10 s and resumed at 15 s, the voice goes on
    // counting from 15.
    lastSeen_ = bookSeconds();
    paused_ = false;
}

void BookClockVoice::rewind() {
    if (!path_.empty()) play(path_);
}

void BookClockVoice::countTo(double now) {
    // A director made again starts its clock at 0: time does not run back.
    if (now > lastSeen_) position_ += now - lastSeen_;
    lastSeen_ = now;
}

void BookClockVoice::onFrame() {
    if (!playing_ || paused_) return;
    countTo(bookSeconds());
    if (position_ < length_) return;
    // Stopping first means that a handler which plays the next file does not have it stopped again
    // here.
    stop();
    if (onEnd_) onEnd_();
}
