#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vesu {

// What the frame headers of an MPEG-1/2 layer III stream say: a cheap, exact
// check that a file is a whole MP3 (every byte after the tags belongs to a
// whole frame), and its length from the frame count. Any thread.
struct Mp3Frames {
    bool valid = false;
    std::string problem;  // why not, when not valid ("truncated frame at byte 5120")
    std::size_t frames = 0;
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0.0;

    static Mp3Frames walk(const std::uint8_t* data, std::size_t size);
};

}  // namespace vesu
