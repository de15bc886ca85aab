#pragma once

#include <string>
#include <vector>

// What the desktop host was asked, as lines such as
// "playMedia sounds/voice/english/pg_01.mp3 false". Off in the product; tests
// switch it on to check the book's host calls. Engine thread only.
class HostRecorder {
public:
    static void setRecording(bool on);
    [[nodiscard]] static bool isRecording();
    static void record(const std::string& call);
    [[nodiscard]] static std::vector<std::string> calls();
    static void clear();
};
