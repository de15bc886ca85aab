/*
 * Decodes one sound ahead of need on a worker thread that the first start() creates. start() posts
 * a Job as both kept_ and queued_; the worker takes queued_, decodes it with the lock released and
 * stores the result, and take() waits for that and hands it over. mutex_ guards the jobs and
 * flags, but keptName_ is also used outside it, so start(), isReady(), take() and stop() belong on
 * one thread. With VESU_NO_THREADS, start() decodes before it returns.
 */
#include "engine/platform/SoundDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <utility>

#include "engine/base/Log.h"

namespace vesu {

// Shared ownership keeps the bytes alive for the worker after a drop. The chunk and error count
// only once done is true; dropped tells the worker to free the chunk itself.
struct SoundDecoder::Job {
    std::string bytes;
    bool done = false;
    bool dropped = false;
    Mix_Chunk* chunk = nullptr;
    std::string error;
};

SoundDecoder::~SoundDecoder() { stop(); }

Mix_Chunk* SoundDecoder::decode(const std::string& bytes, std::string& error) {
    // The final 1 makes SDL_mixer free the RWops wrapper; the bytes stay the caller's and must
    // outlive the call.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) error = Mix_GetError();  // SDL keeps the error per thread
    return chunk;
}

void SoundDecoder::start(const std::string& name, std::string bytes) {
    auto job = std::make_shared<Job>();
    job->bytes = std::move(bytes);
    Mix_Chunk* unused = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        unused = dropKeptLocked();
        kept_ = job;
#ifdef VESU_NO_THREADS
        // Built without threads (the web build): the file is decoded now, on the engine thread.
        job->chunk = decode(job->bytes, job->error);
        job->done = true;
#else
        // A new worker blocks on mutex_ until this block ends, so it finds queued_ already set.
        if (!worker_) worker_ = SDL_CreateThread(&SoundDecoder::workerEntry, "narration decoder", this);
        if (worker_) {
            queued_ = job;
        } else {
            Log::error("AUDIO: no thread to decode \"%s\" ahead (%s); decoding it now", name.c_str(), SDL_GetError());
            job->chunk = decode(job->bytes, job->error);
            job->done = true;
        }
#endif
    }
    keptName_ = name;
    wake_.notify_one();
    if (unused) Mix_FreeChunk(unused);
}

bool SoundDecoder::isReady(const std::string& name) const {
    if (name.empty() || name != keptName_) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_ && kept_->done;
}

bool SoundDecoder::isDecoding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decoding_ || queued_ != nullptr;
}

SoundDecoder::Taken SoundDecoder::take() {
    Taken taken;
    std::unique_lock<std::mutex> lock(mutex_);
    if (!kept_) return taken;
    std::shared_ptr<Job> job = std::move(kept_);
    // Waiting releases mutex_, which the worker needs to store its result.
    finished_.wait(lock, [&] { return job->done; });
    taken.chunk = job->chunk;
    taken.error = std::move(job->error);
    taken.bytes = std::move(job->bytes);
    keptName_.clear();
    return taken;
}

void SoundDecoder::stop() {
    Mix_Chunk* unused = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        unused = dropKeptLocked();
        stopping_ = true;
    }
    keptName_.clear();
    wake_.notify_one();
    // A decode in progress is not interrupted; this waits until it ends and the worker has freed
    // its dropped chunk.
    if (worker_) SDL_WaitThread(worker_, nullptr);
    worker_ = nullptr;
    if (unused) Mix_FreeChunk(unused);
    std::lock_guard<std::mutex> lock(mutex_);
    // Lets a later start() create a fresh worker.
    stopping_ = false;
}

Mix_Chunk* SoundDecoder::dropKeptLocked() {
    std::shared_ptr<Job> job = std::move(kept_);
    queued_.reset();  // a job not begun yet is never decoded
    if (!job) return nullptr;
    job->dropped = true;
    // A finished chunk passes to the caller to free; an unfinished one is left to the worker.
    return job->done ? job->chunk : nullptr;
}

int SoundDecoder::workerEntry(void* decoder) {
    static_cast<SoundDecoder*>(decoder)->runWorker();
    return 0;
}

void SoundDecoder::runWorker() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || queued_; });
        if (stopping_) return;
        std::shared_ptr<Job> job = std::move(queued_);
        decoding_ = true;
        lock.unlock();
        std::string error;
        Mix_Chunk* chunk = decode(job->bytes, error);
        lock.lock();
        decoding_ = false;
        if (job->dropped) {
            lock.unlock();
            if (chunk) Mix_FreeChunk(chunk);
            lock.lock();
            continue;
        }
        job->chunk = chunk;
        job->error = std::move(error);
        job->done = true;
        finished_.notify_all();
    }
}

}  // namespace vesu
