#pragma once

namespace vesu {

class AudioEngine;
class Director;
class HttpClient;

// Hands the work the HTTP client and the audio engine finish on their own
// threads to the engine thread, once a frame, through the director's frame
// hooks "http" (completion handlers) and "audio" (narration end notices).
// A host installs them when it attaches the engine, before anything else adds
// hooks, so they run first. A result queued on a service's thread also asks
// for a frame (Director::requestFrame), so a resting host wakes to deliver it. The services must outlive the
// director's frames (the process-wide ones do). Engine thread only.
class ServiceFrameHooks {
public:
    static constexpr const char* kHttpHook = "http";
    static constexpr const char* kAudioHook = "audio";

    static void install(Director& director, HttpClient& http, AudioEngine& audio);
    // The process-wide HTTP client and audio engine.
    static void installShared(Director& director);
};

}  // namespace vesu
