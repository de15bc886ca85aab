#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/gfx/Image.h"

namespace vesu::desktop {

// Writes captured frames to picture files on a worker thread, so encoding a
// PNG (about 100 ms for a 1366 x 768 frame) does not lengthen the frame that
// asked for it. Files are written in the order they were asked for. The
// "written to" log lines come from collect() on the engine thread, which also
// reports the writes that failed. finish() waits for every write; the
// destructor does too, so no file is left half written.
class PictureWriter {
public:
    struct Written {
        std::string path;
        std::string when;  // the caller's words for the frame, for the log line
        int width = 0;
        int height = 0;
        bool ok = false;
    };

    PictureWriter() = default;
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    // Engine thread: queues `frame` for each path (one shared copy of its pixels).
    void write(Image frame, const std::vector<std::string>& paths, const std::string& when);
    // Engine thread: logs the writes done since the last call; false if one failed.
    bool collect();
    // Engine thread: waits for every queued write, then collects. False if one failed.
    bool finish();

private:
    struct Job {
        std::shared_ptr<const Image> frame;
        std::string path;
        std::string when;
    };
    void work();
    static bool writeWhole(const Image& frame, const std::string& path);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::vector<Written> done_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace vesu::desktop
