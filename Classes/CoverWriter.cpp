/*
 * Passes cover jobs from the engine thread to one worker, started by the first write(), and
 * outcomes back through done_. One mutex guards the queue, the outcomes and both flags, and is
 * released while a picture is decoded and stored, so callers do not wait for that work.
 */
#include "Classes/CoverWriter.h"

#include <SDL.h>

#include "Classes/CoverFile.h"

CoverWriter::~CoverWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock: otherwise the worker could test it, miss the notify and sleep on,
        // and join() would hang.
        stopping_ = true;
        jobs_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void CoverWriter::write(const std::string& folder, const std::string& name, std::vector<char> bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({folder, name, std::move(bytes)});
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    changed_.notify_all();
}

void CoverWriter::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            SDL_TLSCleanup();  // an encoder's error text, which SDL frees only on threads of its own
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before the lock is released, so isIdle() cannot report true while the last job is
        // being written.
        busy_ = true;
        lock.unlock();
        bool ok = CoverFile::write(job.folder, job.name, job.bytes);
        std::vector<char>().swap(job.bytes);  // the body's memory goes before the next one's decode
        lock.lock();
        busy_ = false;
        done_.push_back({job.name, job.folder + "/" + job.name, ok});
    }
}

std::vector<CoverWriter::Stored> CoverWriter::collect() {
    std::vector<Stored> done;
    std::lock_guard<std::mutex> lock(mutex_);
    done.swap(done_);
    return done;
}

bool CoverWriter::isIdle() {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.empty() && !busy_;
}
