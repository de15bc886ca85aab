#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

struct Mix_Chunk;
struct SDL_Thread;

namespace vesu {

// Decodes a sound file's bytes into a mixer chunk, now or ahead of need on a
// worker thread of its own.
//
// One job is kept at a time: starting another drops the one kept before (a
// job not begun is never decoded; one under way finishes on the worker, which
// frees its chunk). take() hands the kept job's chunk over, waiting for the
// worker only while the decode is still under way.
//
// Threads: every member function is for the one thread that owns the decoder
// (the engine thread); the worker, started by the first start(), runs only
// the decoding and the freeing of dropped chunks. The mixer's device must stay
// open while the worker lives: stop() (or the destructor) ends it first. The
// worker is an SDL thread: SDL frees the error text a failed decode leaves
// there only for threads of its own. When no thread can be started, start()
// decodes at once.
class SoundDecoder {
public:
    SoundDecoder() = default;
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // Any thread: the chunk of a whole file in the device's format, or nullptr
    // with the mixer's reason in `error`. The caller owns the chunk.
    static Mix_Chunk* decode(const std::string& bytes, std::string& error);

    // Queues `bytes`, known as `name`, for the worker, dropping the kept job.
    void start(const std::string& name, std::string bytes);
    // The kept job's name; "" when none is kept.
    const std::string& getKeptName() const { return keptName_; }
    // True when the kept job is `name` and its decode has finished.
    bool isReady(const std::string& name) const;
    // True while a job waits for the worker or is decoded (kept or dropped).
    // The mixer's loader holds the device's lock for most of a decode, so a
    // mixer call made on the owner's thread meanwhile waits for it.
    bool isDecoding() const;

    struct Taken {
        Mix_Chunk* chunk = nullptr;  // NOTE: the caller owns it; nullptr when it did not decode
        std::string error;
        std::string bytes;  // the file, for checks after the decode
    };
    // Waits for the kept job and hands it over; nothing is kept afterwards.
    // An empty Taken when nothing is kept.
    Taken take();

    // Drops the kept job, waits for a decode under way and ends the worker.
    // A later start() starts a new one.
    void stop();

private:
    struct Job;

    static int workerEntry(void* decoder);
    void runWorker();
    // With the lock held: forgets the kept job; returns its chunk when it was done (for the caller to free).
    Mix_Chunk* dropKeptLocked();

    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the worker waits for a job or the stop
    std::condition_variable finished_;  // take() waits for the kept job
    std::shared_ptr<Job> kept_;
    std::shared_ptr<Job> queued_;  // the kept job until the worker begins it
    bool stopping_ = false;
    bool decoding_ = false;
    std::string keptName_;  // read on the owner's thread only
    SDL_Thread* worker_ = nullptr;
};

}  // namespace vesu
