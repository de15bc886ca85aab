#pragma once

#include <string>

#include <json/value.h>

namespace vesu {

// The one way the engine and the book parse JSON text with jsoncpp. The
// library throws on some inputs (nesting past its stack limit among them);
// here every such exception becomes a failure value, so no exception leaves
// the engine. Any thread.
class JsonText {
public:
    struct Options {
        bool strict = false;        // jsoncpp's strict mode: one object or array, no comments, nothing after it
        bool failIfExtra = false;   // text after the value is an error
        int maxNesting = 1000;      // deeper brackets are refused before parsing
    };

    // True with `out` set when `text` is JSON; false with a one-line reason
    // in `error` (and `out` untouched) otherwise.
    static bool parse(const std::string& text, Json::Value& out, std::string& error);
    static bool parse(const std::string& text, Json::Value& out, std::string& error, const Options& options);

    // The deepest bracket nesting of `text`, counting no further than limit + 1
    // (brackets inside strings do not count).
    static int nestingDepth(const std::string& text, int limit);
};

}  // namespace vesu
