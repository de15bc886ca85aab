#pragma once

#include <string>

#include <json/value.h>

namespace vesu {

// A quick reader for a JSON object written in the strict grammar (no
// comments, no trailing commas, no leading zeros, no text after it), building
// the very tree jsoncpp builds for that text (the same value types, the last
// of repeated keys kept) in a fraction of jsoncpp's time. It only says yes or
// no: whatever it does not take is left to JsonText, which also accepts
// jsoncpp's extras and words the reasons. Declined besides malformed text:
// a top level other than an object, nesting deeper than `maxNesting`,
// integers of more than 18 digits, numbers out of the range of a double,
// \u escapes of surrogate halves and raw control characters in strings.
// Any thread; calls share nothing.
class StrictJsonReader {
public:
    // True with `out` set to the object of `text`; false, `out` untouched, otherwise.
    static bool readObject(const std::string& text, int maxNesting, Json::Value& out);

private:
    StrictJsonReader(const char* begin, const char* end, int maxNesting);

    bool readValue(Json::Value& out);
    bool readObjectBody(Json::Value& out);
    bool readArrayBody(Json::Value& out);
    bool readNumber(Json::Value& out);
    bool readWord(const char* word, std::size_t length);
    // The characters of the string starting at the current quote, escapes
    // decoded: [begin, end) of the text itself when it has none, of
    // `unescaped_` when it has.
    bool readString(const char*& begin, const char*& end);
    bool unescape(const char* begin, const char* end);
    // A bracketed value: the body read one level deeper, within the limit.
    bool readNested(bool (StrictJsonReader::*body)(Json::Value&), Json::Value& out);
    void skipBlanks();

    const char* at_;
    const char* end_;
    int depth_ = 0;
    int maxNesting_;
    std::string unescaped_;
};

}  // namespace vesu
