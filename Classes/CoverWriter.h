#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Decodes, reduces and stores the downloaded covers (CoverFile::write) on a
// worker thread of its own, one at a time, so a catalogue of huge or hostile
// pictures never holds up the engine thread's frames and only one picture is
// being decoded at any moment. The outcomes come back through collect() on
// the engine thread, which logs and refreshes what depends on them.
class CoverWriter {
public:
    struct Stored {
        std::string name;  // the cover's name (the request's tag)
        std::string path;  // where it was to be stored
        bool ok = false;
    };

    CoverWriter() = default;
    // Finishes the cover being written; the ones still queued are dropped
    // (they are not on disk, so the next start asks for them again).
    ~CoverWriter();
    CoverWriter(const CoverWriter&) = delete;
    CoverWriter& operator=(const CoverWriter&) = delete;

    // Engine thread: queues the downloaded bytes of cover `name` for folder.
    void write(const std::string& folder, const std::string& name, std::vector<char> bytes);
    // Engine thread: the covers finished since the last call, in order.
    [[nodiscard]] std::vector<Stored> collect();
    // True when nothing is queued or being written (what collect() has not
    // taken yet does not count).
    [[nodiscard]] bool isIdle();

private:
    struct Job {
        std::string folder;
        std::string name;
        std::vector<char> bytes;
    };
    void work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::vector<Stored> done_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
