#pragma once
// The frame check of an MP3 file on disk, through the engine's own.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Mp3Frames.h"

namespace vesu::testkit {

inline Mp3Frames readMp3Frames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Mp3Frames result;
    result.problem = "cannot open";
    return result;
  }
  const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return Mp3Frames::walk(data.data(), data.size());
}

}  // namespace vesu::testkit
