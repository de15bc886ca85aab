/*
 * Records one greeting at a time into memory, writes it as a WAV file and plays that file back. A
 * recording runs from start(), through repeated poll() calls that empty SDL's capture queue into
 * samples_, to stop(), which encodes and saves them. Playback and the existence check work from
 * the saved file alone, so they know nothing of a recording until stop() has written it. The end
 * of playback is worked out from the file's length and the caller's clock, and the caller learns
 * of it by asking takePlaybackEnd().
 */
#include "desktop/bridge/VoiceRecorder.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"

using vesu::Log;

namespace {

constexpr size_t kWavHeaderBytes = 44;
// 60 s at 22050 samples a second makes 1,323,000 samples, about 2.6 MB of 16-bit sound.
constexpr size_t kMaxSamples = static_cast<size_t>(VoiceRecorder::kMaxSeconds * VoiceRecorder::kSampleRate);

// Lowest byte first, whatever the machine's own order: 22050 (0x5622) in four bytes becomes 22 56
// 00 00.
void putLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The caller must make sure that four bytes exist from `at`. The unsigned char cast keeps bytes of
// 0x80 and above from being sign-extended over the rest of the value.
uint32_t readLittleEndian(const std::string& in, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[at + i]);
    return value;
}

}  // namespace

VoiceRecorder::~VoiceRecorder() { closeMicrophone(); }

std::string VoiceRecorder::filePath() { return vesu::FileUtils::getInstance().getWritablePath() + kFileName; }

void VoiceRecorder::start() {
    closeMicrophone();
    samples_.clear();
    // Set even if no microphone opens: stop() then finds a recording under way and saves the tone
    // like any other.
    recording_ = true;
    if (!openMicrophone()) {
        Log::info("RECORDER: no microphone (%s); a %.1f s tone stands in for the greeting", SDL_GetError(),
                  kToneSeconds);
        samples_ = tone(kToneSeconds, kSampleRate);
    }
}

// On success one reference to SDL's audio subsystem stays held until closeMicrophone(); each
// failure after the init gives it back here, so the two stay balanced.
bool VoiceRecorder::openMicrophone() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // SDL's dummy driver (headless runs) offers a capture device that hears nothing.
    const char* driver = SDL_GetCurrentAudioDriver();
    bool silentDriver = !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0;
    if (silentDriver || SDL_GetNumAudioDevices(SDL_TRUE) <= 0) {
        SDL_SetError("no capture device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    // No callback is given, so SDL queues the sound for poll() to fetch. With no format changes
    // allowed, SDL converts to 16-bit mono at kSampleRate, which encodeWav() relies on.
    device_ = SDL_OpenAudioDevice(nullptr, SDL_TRUE, &wanted, nullptr, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; nothing is captured until this call.
    SDL_PauseAudioDevice(device_, 0);
    Log::info("RECORDER: recording from %s", SDL_GetAudioDeviceName(0, SDL_TRUE));
    return true;
}

void VoiceRecorder::closeMicrophone() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void VoiceRecorder::poll() {
    if (!recording_ || device_ == 0) return;
    int16_t buffer[4096];
    for (;;) {
        Uint32 bytes = SDL_DequeueAudio(device_, buffer, sizeof(buffer));
        if (bytes == 0) break;
        size_t count = bytes / sizeof(int16_t);
        // The inner min keeps the unsigned subtraction from wrapping. Once the limit is reached
        // room is 0, yet the loop goes on emptying the queue and drops what it reads.
        size_t room = kMaxSamples - std::min(kMaxSamples, samples_.size());
        samples_.insert(samples_.end(), buffer, buffer + std::min(count, room));
    }
}

bool VoiceRecorder::stop() {
    if (!recording_) {
        Log::error("RECORDER: stop without a recording under way; ignored");
        return false;
    }
    // Fetches the last queued sound, which closing the device would discard.
    poll();
    if (device_ != 0 && samples_.empty()) {
        Log::info("RECORDER: the microphone gave nothing; a %.1f s tone stands in for the greeting", kToneSeconds);
        samples_ = tone(kToneSeconds, kSampleRate);
    }
    closeMicrophone();
    recording_ = false;
    std::string path = filePath();
    if (!vesu::FileUtils::getInstance().getFileWriter().write(path, encodeWav(samples_, kSampleRate))) {
        Log::error("RECORDER: could not write %s; the greeting recorded before stays", path.c_str());
        return false;
    }
    // The audio engine keeps a decoded file; the next play must read the new one.
    vesu::AudioEngine::getInstance().unloadEffect(path);
    Log::info("RECORDER: %.2f s recorded into %s", double(samples_.size()) / kSampleRate, path.c_str());
    return true;
}

bool VoiceRecorder::play(double now) {
    stopPlaying();
    double seconds = fileSeconds();
    if (seconds <= 0) {
        Log::error("RECORDER: no greeting to play");
        return false;
    }
    // The end is timed from the file, not reported by the engine, so playback also ends on time
    // when no sound comes out. A 1.5 s greeting started at 10.0 ends at 11.5.
    playHandle_ = vesu::AudioEngine::getInstance().playEffect(filePath(), false);
    playing_ = true;
    playEnd_ = now + seconds;
    return true;
}

void VoiceRecorder::stopPlaying() {
    if (playHandle_ != 0) vesu::AudioEngine::getInstance().stopEffect(playHandle_);
    playHandle_ = 0;
    playing_ = false;
}

// Clearing playing_ makes the end show up once only. A greeting cut off by stopPlaying() never
// reports one.
bool VoiceRecorder::takePlaybackEnd(double now) {
    if (!playing_ || now < playEnd_) return false;
    playHandle_ = 0;
    playing_ = false;
    return true;
}

bool VoiceRecorder::exists() const { return fileSeconds() > 0; }

bool VoiceRecorder::remove() {
    stopPlaying();
    std::string path = filePath();
    vesu::AudioEngine::getInstance().unloadEffect(path);
    // A failed delete counts as an error only if the file is still there, so removing a greeting
    // that does not exist succeeds.
    if (std::remove(path.c_str()) != 0 && vesu::FileUtils::getInstance().isFileExist(path)) {
        Log::error("RECORDER: could not delete %s", path.c_str());
        return false;
    }
    return true;
}

// Length is the bytes after the header divided by the byte rate stored at offset 28. The 1.5 s
// tone has 66150 data bytes at 44100 a second. A file with a header but no samples gives 0 and so
// counts as no greeting.
double VoiceRecorder::fileSeconds() {
    std::string bytes;
    std::string path = filePath();
    if (!vesu::FileUtils::getInstance().isFileExist(path) || !vesu::FileUtils::readFile(path, bytes)) return 0;
    if (bytes.size() <= kWavHeaderBytes || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return 0;
    uint32_t bytesPerSecond = readLittleEndian(bytes, 28);
    if (bytesPerSecond == 0) return 0;
    return double(bytes.size() - kWavHeaderBytes) / bytesPerSecond;
}

std::string VoiceRecorder::encodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    putLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4);          // format chunk size
    putLittleEndian(out, 1, 2);           // PCM
    putLittleEndian(out, 1, 2);           // mono
    putLittleEndian(out, uint32_t(sampleRate), 4);
    putLittleEndian(out, uint32_t(sampleRate) * 2, 4);  // bytes per second
    putLittleEndian(out, 2, 2);           // bytes per frame
    putLittleEndian(out, 16, 2);          // bits per sample
    out += "data";
    putLittleEndian(out, dataBytes, 4);
    for (int16_t sample : samples) putLittleEndian(out, static_cast<uint16_t>(sample), 2);
    return out;
}

std::vector<int16_t> VoiceRecorder::tone(double seconds, int sampleRate) {
    const double notes[] = {523.25, 659.25};  // C5, then E5
    size_t count = static_cast<size_t>(seconds * sampleRate);
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / sampleRate;
        double note = notes[i < count / 2 ? 0 : 1];
        double half = seconds / 2;
        double inNote = std::fmod(t, half);
        // Each note rises over 20 ms, which avoids a click, then fades to about a tenth by 0.75 s.
        // The envelope never exceeds 1, so samples stay within 9000 and fit 16 bits.
        double envelope = std::min(1.0, inNote / 0.02) * std::exp(-3.0 * inNote);
        samples[i] = static_cast<int16_t>(std::lround(9000.0 * envelope * std::sin(2 * M_PI * note * t)));
    }
    return samples;
}
