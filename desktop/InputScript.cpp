/*
 * Turns the text of an input script into a list of timed events, or into one error message naming
 * the line at fault. The text is taken line by line; each line is split into words, its time is
 * read first, and its command then picks the parser that fills the rest of the event. The last
 * time, the fingers down and whether quit was seen carry over from line to line, so lines must be
 * parsed in order. The first bad line ends the parse and leaves no events.
 */
#include "desktop/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <sstream>

#include "engine/platform/FileUtils.h"

namespace vesu::desktop {

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The whole token must be a number: strtod stops at the first character it can't use, so "1.5x"
// leaves `end` at the x and is refused. errno is cleared first because strtod sets it on a range
// error but never resets it. The isfinite test refuses "inf" and "nan", which strtod accepts.
bool parseNumber(const std::string& token, double& value) {
    if (token.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(token.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

bool parseWholeNumber(const std::string& token, int& value) {
    // strtol would accept a sign, so the first character must be a digit: "-1" and "+1" are both
    // refused.
    if (token.empty() || !(std::isdigit(static_cast<unsigned char>(token[0])))) return false;
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(token.c_str(), &end, 10);
    // The upper bound also makes the narrowing to int below lossless.
    if (errno != 0 || *end != '\0' || parsed > 1000000) return false;
    value = int(parsed);
    return true;
}

// The part of the line after its first `count` words and one blank.
std::string restAfterWords(const std::string& line, int count) {
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        // The line ended with the last counted word, so nothing follows it.
        if (pos == std::string::npos) return {};
    }
    // Only one blank is dropped; any more belong to the text. For "2 text  hi" with count 2, `pos`
    // is 6 and the result is " hi".
    return line.substr(pos + 1);
}

bool unescape(const std::string& raw, std::string& out) {
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        // Steps on to the character after the backslash; a backslash that ends the text has none
        // and is an error.
        if (++i == raw.size()) return false;
        switch (raw[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            default: return false;
        }
    }
    return true;
}

const char* touchPhaseName(ScriptEvent::Kind kind) {
    switch (kind) {
        case ScriptEvent::Kind::TouchBegin: return "begins";
        case ScriptEvent::Kind::TouchMove: return "moves";
        case ScriptEvent::Kind::TouchEnd: return "ends";
        default: return "is cancelled";
    }
}

}  // namespace

bool InputScript::parse(const std::string& text) {
    *this = InputScript();
    // Parsing starts from a fresh object, so an earlier parse leaves no time, finger or quit
    // behind.
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // getline removes only the newline; with CRLF line ends the '\r' would otherwise become
        // part of typed text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!parseLine(line, number)) {
            // Events of the good lines before this one are dropped too, so a failed script can't
            // be half played.
            events_.clear();
            return false;
        }
    }
    return true;
}

bool InputScript::parseFile(const std::string& path) {
    std::string text;
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    // When the size can't be had, this check is passed over and the read below decides.
    if (!error && size > kMaxBytes) {
        *this = InputScript();
        error_ = path + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxBytes) +
                 " a script may hold";
        return false;
    }
    if (!FileUtils::readFile(path, text, kMaxBytes)) {  // a folder or a FIFO too: reading it fails
        *this = InputScript();
        error_ = path + ": cannot be read";
        return false;
    }
    if (parse(text)) return true;
    error_ = path + ": " + error_;
    return false;
}

bool InputScript::parseLine(const std::string& line, int number) {
    // Set before anything can fail, since fail() reports this number.
    line_ = number;
    std::vector<std::string> words = splitWords(line);
    // Blank lines and # lines are skipped before the quit check, so they may still follow quit.
    if (words.empty() || words[0][0] == '#') return true;
    if (quitSeen_) return fail("nothing can follow quit");
    ScriptEvent event;
    event.line = number;
    if (!parseTime(words[0], event.time)) return false;
    if (words.size() < 2) return fail("a time needs a command after it");
    if (!parseCommand(words, line, event)) return false;
    // Moved on only after the whole line parsed; the next line's time is measured from it and may
    // not be earlier.
    lastTime_ = event.time;
    events_.push_back(event);
    return true;
}

bool InputScript::parseTime(const std::string& token, double& time) {
    bool relative = token[0] == '+';
    double value = 0;
    // A lone "+" leaves an empty token, which parseNumber refuses; "+-1" is caught by the sign
    // test.
    if (!parseNumber(relative ? token.substr(1) : token, value) || value < 0)
        return fail("'" + token + "' is not a time (seconds like 1.5, or +0.25 after the previous event)");
    // After an event at 1.5, "+0.25" gives 1.75. Equal times pass the order check below, so
    // several events can share a moment.
    time = relative ? lastTime_ + value : value;
    if (!std::isfinite(time)) return fail("'" + token + "' takes the time past any finite number of seconds");
    if (time < lastTime_) {
        std::ostringstream message;
        message << "time " << time << " is before the previous event's " << lastTime_;
        return fail(message.str());
    }
    return true;
}

bool InputScript::parseCommand(const std::vector<std::string>& words, const std::string& line, ScriptEvent& event) {
    const std::string& command = words[1];
    using Kind = ScriptEvent::Kind;
    if (command == "touch") return parseTouch(words, event);
    // Takes the raw line, as the split words have lost the blanks between them.
    if (command == "text") return parseText(line, event);
    static const std::pair<const char*, Kind> oneWord[] = {
        {"screenshot", Kind::Screenshot}, {"drop", Kind::Drop}, {"answer", Kind::Answer}};
    for (const auto& [name, kind] : oneWord) {
        if (command != name) continue;
        if (words.size() != 3)
            return fail(command + (kind == Kind::Answer ? " needs one word" : " needs one file name (no spaces)"));
        event.kind = kind;
        event.text = words[2];
        return true;
    }
    if (command == "date") return parseDate(words, event);
    static const std::pair<const char*, Kind> plain[] = {
        {"back", Kind::Back}, {"menu", Kind::Menu}, {"delete", Kind::DeleteBackward}, {"quit", Kind::Quit}};
    for (const auto& [name, kind] : plain) {
        if (command != name) continue;
        if (words.size() != 2) return fail(command + " takes nothing after it");
        event.kind = kind;
        // Can't undo an earlier quit: parseLine refuses every command after one.
        quitSeen_ = kind == Kind::Quit;
        return true;
    }
    return fail("unknown command '" + command + "' (touch, back, menu, text, delete, screenshot, drop, answer, date, quit)");
}

bool InputScript::parseTouch(const std::vector<std::string>& words, ScriptEvent& event) {
    using Kind = ScriptEvent::Kind;
    static const std::pair<const char*, Kind> phases[] = {
        {"begin", Kind::TouchBegin}, {"move", Kind::TouchMove}, {"end", Kind::TouchEnd}, {"cancel", Kind::TouchCancel}};
    // The six words include the time and "touch" itself.
    if (words.size() != 6) return fail("touch needs: begin|move|end|cancel FINGER X Y");
    auto phase = std::find_if(std::begin(phases), std::end(phases),
                              [&](const auto& p) { return words[2] == p.first; });
    if (phase == std::end(phases)) return fail("unknown touch phase '" + words[2] + "' (begin, move, end, cancel)");
    event.kind = phase->second;
    if (!parseWholeNumber(words[3], event.finger))
        return fail("finger '" + words[3] + "' is not a whole number from 0 to 1000000");
    double x = 0;
    double y = 0;
    if (!parseNumber(words[4], x) || !parseNumber(words[5], y))
        return fail("position '" + words[4] + " " + words[5] + "' is not two numbers");
    event.x = float(x);
    event.y = float(y);
    return checkFinger(event);
}

bool InputScript::checkFinger(const ScriptEvent& event) {
    auto down = std::find(fingersDown_.begin(), fingersDown_.end(), event.finger);
    bool isDown = down != fingersDown_.end();
    bool begins = event.kind == ScriptEvent::Kind::TouchBegin;
    // One test covers both errors: a begin for a finger already down, and a move, end or cancel
    // for one that is not.
    if (begins == isDown) {
        return fail("finger " + std::to_string(event.finger) + " " + touchPhaseName(event.kind) +
                    (begins ? " but is already down" : " but is not down"));
    }
    if (begins) {
        fingersDown_.push_back(event.finger);
    } else if (event.kind != ScriptEvent::Kind::TouchMove) {
        // `down` is a valid position here, because the test above has returned for a finger that
        // isn't down.
        fingersDown_.erase(down);
    }
    return true;
}

bool InputScript::parseText(const std::string& line, ScriptEvent& event) {
    event.kind = ScriptEvent::Kind::Text;
    std::string raw = restAfterWords(line, 2);
    if (raw.empty()) return fail("text needs something to type");
    if (!unescape(raw, event.text)) return fail("text has a bad escape (use \\n, \\t or \\\\)");
    return true;
}

bool InputScript::parseDate(const std::vector<std::string>& words, ScriptEvent& event) {
    event.kind = ScriptEvent::Kind::Date;
    // The word count must be tested first, as the later tests index words 2 to 4.
    if (words.size() != 5 || !parseWholeNumber(words[2], event.day) || !parseWholeNumber(words[3], event.month) ||
        !parseWholeNumber(words[4], event.year) || event.day < 1 || event.day > 31 || event.month < 1 ||
        event.month > 12 || event.year < 1900 || event.year > 2100)
        return fail("date needs DAY MONTH YEAR (1-31, 1-12, 1900-2100)");
    return true;
}

// Always returns false, so a parser can record the error and give up in one statement.
bool InputScript::fail(const std::string& message) {
    errorLine_ = line_;
    error_ = "line " + std::to_string(line_) + ": " + message;
    return false;
}

}  // namespace vesu::desktop
