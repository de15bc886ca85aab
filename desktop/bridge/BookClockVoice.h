#pragma once

#include <functional>
#include <string>

// The narration voice timed by the book's clock instead of the audio device:
// a file "plays" for its length as its MP3 frame headers give it, counted in
// the director's running time (the book's clock) frame by frame, and its end
// is delivered through `onEnd` at the start of the first frame after that
// length has passed, on the engine thread, as the audio engine delivers a
// voice's end. Nothing is decoded and nothing is heard. Stopping or playing
// another file drops the end of the one playing; pausing stops the count;
// rewinding plays the loaded file again from its start. A file that is
// missing or not an MP3 plays nothing (logged once per path) and never ends,
// like a narration the audio engine cannot decode. Engine thread only.
class BookClockVoice {
public:
    explicit BookClockVoice(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {}

    // `path` is an asset name or full path (FileUtils).
    void play(const std::string& path);
    void stop();
    void pause();
    void resume();
    void rewind();
    // Playing and not paused (audible, were it heard).
    [[nodiscard]] bool isPlaying() const { return playing_ && !paused_; }
    // The playing file's length and how much of it has passed, in seconds (0 when none).
    [[nodiscard]] double getLength() const { return length_; }
    [[nodiscard]] double getPosition() const { return position_; }

    // Counts the book's time since the last call (the director's frame hook;
    // public for tests) and delivers the end when the file's length has passed.
    void onFrame();

private:
    void countTo(double bookSeconds);
    [[nodiscard]] static double bookSeconds();

    std::function<void()> onEnd_;
    std::string path_;
    double length_ = 0;
    double position_ = 0;
    double lastSeen_ = 0;
    bool playing_ = false;
    bool paused_ = false;
};
