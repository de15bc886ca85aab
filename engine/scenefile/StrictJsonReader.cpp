/*
 * Parses JSON text in one forward pass by recursive descent, writing each value straight into its
 * slot in the tree. The methods share the cursor at_, the nesting depth and one buffer for decoded
 * strings. The first false travels up through every caller and ends the read, so the methods leave
 * cursor, depth and slots as they are on failure. Only a complete success is handed to the caller.
 */
#include "engine/scenefile/StrictJsonReader.h"

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstdint>

namespace vesu {

namespace {

// The largest such number, 999999999999999999, is below the Int64 maximum of about 9.22e18, so
// readNumber() can add up the digits and negate the sum without an overflow check.
constexpr int kMaxIntegerDigits = 18;  // any such integer fits an Int64, as jsoncpp keeps it

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Gives a slot its value. Json::Value's assignment would also swap the
// (empty) comments, out of line, which costs about as much again per value.
void become(Json::Value& slot, Json::Value&& value) { slot.swapPayload(value); }

// Writes one to three bytes, enough because the caller passes four hex digits, at most 0xFFFF. For
// example 0xE9 gives C3 A9 (0xE9 >> 6 is 3, the low six bits are 0x29), and 0x20AC gives E2 82 AC.
void appendUtf8(std::string& out, unsigned codePoint) {
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

bool StrictJsonReader::readObject(const std::string& text, int maxNesting, Json::Value& out) {
    StrictJsonReader reader(text.data(), text.data() + text.size(), maxNesting);
    reader.skipBlanks();
    if (reader.at_ == reader.end_ || *reader.at_ != '{') return false;
    // Built aside and swapped in at the end, since a failed read leaves this tree half filled.
    Json::Value value;
    if (!reader.readValue(value)) return false;
    reader.skipBlanks();
    if (reader.at_ != reader.end_) return false;
    out.swap(value);
    return true;
}

StrictJsonReader::StrictJsonReader(const char* begin, const char* end, int maxNesting)
    : at_(begin), end_(end), maxNesting_(maxNesting) {}

void StrictJsonReader::skipBlanks() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
}

// Also bounds the recursion, and with it the stack used. With a limit of 2, {"a":[1]} passes,
// while {"a":[[1]]} reaches depth 3 and is declined. The depth is not restored on failure because
// the whole read ends there.
bool StrictJsonReader::readNested(bool (StrictJsonReader::*body)(Json::Value&), Json::Value& out) {
    if (++depth_ > maxNesting_ || !(this->*body)(out)) return false;
    --depth_;
    return true;
}

// Expects a null slot. The first character picks the kind of value, and whatever starts no other
// kind goes to readNumber(), which declines it unless it is a minus sign or a digit.
bool StrictJsonReader::readValue(Json::Value& out) {
    skipBlanks();
    if (at_ == end_) return false;
    switch (*at_) {
    case '{':
        ++at_;
        become(out, Json::Value(Json::objectValue));
        return readNested(&StrictJsonReader::readObjectBody, out);
    case '[':
        ++at_;
        become(out, Json::Value(Json::arrayValue));
        return readNested(&StrictJsonReader::readArrayBody, out);
    case '"': {
        const char* begin;
        const char* end;
        if (!readString(begin, end)) return false;
        // The value copies the characters, so the shared buffer is free for the next string.
        become(out, Json::Value(begin, end));
        return true;
    }
    case 't':
        become(out, Json::Value(true));
        return readWord("true", 4);
    case 'f':
        become(out, Json::Value(false));
        return readWord("false", 5);
    case 'n':
        return readWord("null", 4);  // every slot starts null
    default:
        return readNumber(out);
    }
}

// After the '{': members until the '}'. Each value is read straight into its
// slot of the object, so nothing is built twice.
bool StrictJsonReader::readObjectBody(Json::Value& out) {
    skipBlanks();
    // The empty object is handled apart because the loop demands a member after each comma; this
    // is how {"a":1,} is declined.
    if (at_ != end_ && *at_ == '}') {
        ++at_;
        return true;
    }
    for (;;) {
        skipBlanks();
        if (at_ == end_ || *at_ != '"') return false;
        const char* keyBegin;
        const char* keyEnd;
        if (!readString(keyBegin, keyEnd)) return false;
        skipBlanks();
        if (at_ == end_ || *at_ != ':') return false;
        ++at_;
        // The key may lie in unescaped_, which the next escaped string overwrites, so the slot
        // must be made before the value is read. A repeated key finds its old value here; without
        // the reset, {"a":1,"a":null} would keep 1, because reading null writes nothing.
        Json::Value& slot = *out.demand(keyBegin, keyEnd);
        if (!slot.isNull()) slot = Json::Value();  // a repeated key: the last one counts
        if (!readValue(slot)) return false;
        skipBlanks();
        if (at_ == end_) return false;
        char c = *at_++;
        if (c == '}') break;
        if (c != ',') return false;
    }
    return true;
}

bool StrictJsonReader::readArrayBody(Json::Value& out) {
    skipBlanks();
    if (at_ != end_ && *at_ == ']') {
        ++at_;
        return true;
    }
    for (;;) {
        // The element is appended as null and then filled in place. In [1,] the call after the
        // comma meets the bracket, which is no value, and fails.
        if (!readValue(out.append(Json::Value()))) return false;
        skipBlanks();
        if (at_ == end_) return false;
        char c = *at_++;
        if (c == ']') break;
        if (c != ',') return false;
    }
    return true;
}

// Compares the length first so as not to read past the end. What follows the word is left to the
// caller: in [truex] the x is neither a comma nor a bracket, so the array is declined.
bool StrictJsonReader::readWord(const char* word, std::size_t length) {
    if (std::size_t(end_ - at_) < length || std::char_traits<char>::compare(at_, word, length) != 0) return false;
    at_ += length;
    return true;
}

bool StrictJsonReader::readString(const char*& begin, const char*& end) {
    const char* start = ++at_;  // past the opening quote
    bool escaped = false;
    for (;; ++at_) {
        if (at_ == end_) return false;
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the control
        // character test without this cast.
        unsigned char c = static_cast<unsigned char>(*at_);
        if (c == '"') break;
        if (c < 0x20) return false;
        if (c == '\\') {
            escaped = true;
            // Steps over the escaped character, so an escaped quote does not end the string.
            // Whether the escape is a valid one is checked later by unescape().
            if (++at_ == end_) return false;
        }
    }
    const char* stop = at_++;  // past the closing quote
    if (!escaped) {
        begin = start;
        end = stop;
        return true;
    }
    if (!unescape(start, stop)) return false;
    // Valid only until the next string with escapes is read.
    begin = unescaped_.data();
    end = begin + unescaped_.size();
    return true;
}

// Relies on readString() having seen a character after each backslash, so the step past a
// backslash stays inside the range.
bool StrictJsonReader::unescape(const char* begin, const char* end) {
    unescaped_.clear();
    for (const char* p = begin; p != end; ++p) {
        if (*p != '\\') {
            unescaped_ += *p;
            continue;
        }
        switch (*++p) {
        case '"': unescaped_ += '"'; break;
        case '\\': unescaped_ += '\\'; break;
        case '/': unescaped_ += '/'; break;
        case 'b': unescaped_ += '\b'; break;
        case 'f': unescaped_ += '\f'; break;
        case 'n': unescaped_ += '\n'; break;
        case 'r': unescaped_ += '\r'; break;
        case 't': unescaped_ += '\t'; break;
        case 'u': {
            // p stands on the u, so the u and its four digits need five characters.
            if (end - p < 5) return false;
            unsigned codePoint = 0;
            for (int i = 1; i <= 4; ++i) {
                int digit = hexDigit(p[i]);
                if (digit < 0) return false;
                codePoint = codePoint * 16 + unsigned(digit);
            }
            if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
            appendUtf8(unescaped_, codePoint);
            // Stops on the last digit; the loop's own step moves past it.
            p += 4;
            break;
        }
        default: return false;
        }
    }
    return true;
}

// Checks the grammar by hand first, then converts. A fraction or an exponent makes the value a
// double even when it is whole: 1000 is stored as an integer, 1e3 as the double 1000.0.
bool StrictJsonReader::readNumber(Json::Value& out) {
    const char* start = at_;
    bool negative = at_ != end_ && *at_ == '-';
    if (negative) ++at_;
    const char* digits = at_;
    if (at_ == end_ || !isDigit(*at_)) return false;
    if (*at_ == '0') {
        ++at_;
        // A zero may not be followed by a digit, so 0, -0 and 0.5 pass and 012 does not.
        if (at_ != end_ && isDigit(*at_)) return false;
    } else {
        while (at_ != end_ && isDigit(*at_)) ++at_;
    }
    const char* integerEnd = at_;
    bool integral = true;
    if (at_ != end_ && *at_ == '.') {
        integral = false;
        if (++at_ == end_ || !isDigit(*at_)) return false;
        while (at_ != end_ && isDigit(*at_)) ++at_;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
        integral = false;
        if (++at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
        if (at_ == end_ || !isDigit(*at_)) return false;
        while (at_ != end_ && isDigit(*at_)) ++at_;
    }
    if (integral) {
        // Counted from after the minus sign, so the sign uses up none of the 18 digits.
        if (integerEnd - digits > kMaxIntegerDigits) return false;
        std::int64_t value = 0;
        for (const char* p = digits; p != integerEnd; ++p) value = value * 10 + (*p - '0');
        become(out, Json::Value(Json::Int64(negative ? -value : value)));
        return true;
    }
    double value = 0;
#ifdef __EMSCRIPTEN__
    // Emscripten's C++ library has no floating-point from_chars; its strtod
    // reads the same text (the page runs in the C locale).
    const std::string text(start, at_);
    char* stop = nullptr;
    value = std::strtod(text.c_str(), &stop);
    // For a number too large, such as 1e999, strtod returns infinity, which the finite test
    // declines.
    if (stop != text.c_str() + text.size() || !std::isfinite(value)) return false;
#else
    auto [stop, failure] = std::from_chars(start, at_, value);
    if (failure != std::errc() || stop != at_ || !std::isfinite(value)) return false;
#endif
    become(out, Json::Value(value));
    return true;
}

}  // namespace vesu
