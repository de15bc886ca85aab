#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The desktop host's voice recorder: one greeting, recorded from the default
// microphone (SDL audio capture) into a WAV file in the data folder, and
// played back through the audio engine. Without a capture device (headless
// runs, machines without sound hardware) a recording is a short generated
// tone instead, with one log line saying so.
//
// The file is written only when a recording stops, under a temporary name
// moved into place, so a data folder that cannot be written keeps the
// greeting recorded before (logged). Playback ends by the run's clock (the
// director's seconds), so headless runs are repeatable.
// Engine thread only.
class VoiceRecorder {
public:
    static constexpr int kSampleRate = 22050;
    // A recording longer than this is cut there (the page stops at 30 s).
    static constexpr double kMaxSeconds = 60.0;
    static constexpr double kToneSeconds = 1.5;
    static constexpr const char* kFileName = "/voice_greeting.wav";

    VoiceRecorder() = default;
    ~VoiceRecorder();
    VoiceRecorder(const VoiceRecorder&) = delete;
    VoiceRecorder& operator=(const VoiceRecorder&) = delete;

    // <data folder>/voice_greeting.wav.
    [[nodiscard]] static std::string filePath();

    // Starts a recording; one already under way is dropped.
    void start();
    // Ends the recording and writes it. False (logged) when nothing was
    // recording or the file could not be written; the old file then stays.
    bool stop();
    [[nodiscard]] bool isRecording() const { return recording_; }
    // Takes what the microphone captured since the last call.
    void poll();

    // Plays the greeting from `now` (seconds of the run's clock); false when
    // there is none.
    bool play(double now);
    void stopPlaying();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    // True once, when the playing greeting has reached its end by `now`.
    bool takePlaybackEnd(double now);

    // A greeting file exists.
    [[nodiscard]] bool exists() const;
    // Deletes the greeting file; false (logged) when it exists and cannot be removed.
    bool remove();

    // The greeting's length in seconds, from its file; 0 when there is none.
    [[nodiscard]] static double fileSeconds();
    // A WAV file (16-bit mono PCM) of the samples.
    [[nodiscard]] static std::string encodeWav(const std::vector<int16_t>& samples, int sampleRate);
    // The stand-in greeting: two soft notes.
    [[nodiscard]] static std::vector<int16_t> tone(double seconds, int sampleRate);

private:
    bool openMicrophone();
    void closeMicrophone();

    uint32_t device_ = 0;  // SDL capture device, 0 when none is open
    bool recording_ = false;
    std::vector<int16_t> samples_;
    bool playing_ = false;
    int playHandle_ = 0;
    double playEnd_ = 0;
};
