#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "desktop/ScriptEvent.h"

namespace vesu::desktop {

// A replay script: a plain-text list of timed input events, one a line.
//
//   # comment                      blank lines and lines starting with # are skipped
//   TIME touch begin|move|end|cancel FINGER X Y
//   TIME back | menu | delete | quit
//   TIME text WORDS...             the rest of the line, with \n \t \\ escapes
//   TIME screenshot FILE
//   TIME drop FILE                 a picture for the photo picker, as if dropped on the window
//   TIME answer CHOICE             a button of the shown host dialog (yes, again, cancel ...)
//   TIME date DD MM YYYY           picks that date in the shown date picker
//
// TIME is seconds from the start ("1.5") or after the previous event ("+0.25").
// Times never go back; a finger begins before it moves, ends or is cancelled,
// and does not begin twice while down; nothing follows quit. docs/desktop.md
// describes the format for users. Any thread (plain data).
class InputScript {
public:
    // A script is a few kilobytes of hand-written lines; a file this large is not one.
    static constexpr std::size_t kMaxBytes = 16u << 20;

    // Parses a whole script. On the first bad line: false, no events, and
    // getError() says "line N: what is wrong".
    bool parse(const std::string& text);
    // Reads and parses a file; false with the error (prefixed by the file
    // name) when it cannot be read or a line is bad.
    bool parseFile(const std::string& path);

    [[nodiscard]] const std::vector<ScriptEvent>& getEvents() const { return events_; }
    [[nodiscard]] const std::string& getError() const { return error_; }
    [[nodiscard]] int getErrorLine() const { return errorLine_; }
    [[nodiscard]] bool isEmpty() const { return events_.empty(); }
    // The time of the last event, 0 for an empty script.
    [[nodiscard]] double getDuration() const { return events_.empty() ? 0.0 : events_.back().time; }

private:
    bool parseLine(const std::string& line, int number);
    bool parseTime(const std::string& token, double& time);
    bool parseCommand(const std::vector<std::string>& words, const std::string& line, ScriptEvent& event);
    bool parseTouch(const std::vector<std::string>& words, ScriptEvent& event);
    bool parseText(const std::string& line, ScriptEvent& event);
    bool parseDate(const std::vector<std::string>& words, ScriptEvent& event);
    bool checkFinger(const ScriptEvent& event);
    bool fail(const std::string& message);

    std::vector<ScriptEvent> events_;
    std::vector<int> fingersDown_;
    double lastTime_ = 0;
    bool quitSeen_ = false;
    int line_ = 0;
    int errorLine_ = 0;
    std::string error_;
};

}  // namespace vesu::desktop
