#include "desktop/PictureWriter.h"

#include <filesystem>

#include <memory>

#include <SDL.h>

#include "engine/base/Log.h"

namespace vesu::desktop {

PictureWriter::~PictureWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;  // the worker still writes what is queued before it ends
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void PictureWriter::write(Image frame, const std::vector<std::string>& paths, const std::string& when) {
    auto shared = std::make_shared<const Image>(std::move(frame));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& path : paths) jobs_.push_back({shared, path, when});
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    changed_.notify_all();
}

// Written beside the file under a hidden name and then renamed, so a reader
// that finds the file finds it whole (the read-through reads its pictures back).
bool PictureWriter::writeWhole(const Image& frame, const std::string& path) {
    const std::filesystem::path whole(path);
    const std::filesystem::path partial = whole.parent_path() / ("." + whole.filename().string());
    std::error_code error;
    if (!frame.saveToFile(partial.string())) {
        std::filesystem::remove(partial, error);
        return false;
    }
    std::filesystem::rename(partial, whole, error);
    return !error;
}

void PictureWriter::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {  // stopping, nothing left
            SDL_TLSCleanup();  // a failed write's error text, which SDL frees only on threads of its own
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        bool ok = writeWhole(*job.frame, job.path);
        lock.lock();
        busy_ = false;
        done_.push_back({job.path, job.when, job.frame->getWidth(), job.frame->getHeight(), ok});
        changed_.notify_all();
    }
}

bool PictureWriter::collect() {
    std::vector<Written> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done.swap(done_);
    }
    bool allWritten = true;
    for (const Written& written : done) {
        if (written.ok) {
            Log::info("DESKTOP: %s written to %s (%d x %d)", written.when.c_str(), written.path.c_str(), written.width,
                      written.height);
        } else {
            Log::error("DESKTOP: could not write the screenshot %s", written.path.c_str());
            allWritten = false;
        }
    }
    return allWritten;
}

bool PictureWriter::finish() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }
    return collect();
}

}  // namespace vesu::desktop
