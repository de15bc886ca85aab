/*
 * Parses JSON text with jsoncpp behind a check of its bracket depth, and turns parse errors and
 * exceptions alike into a one-line message. The depth is measured before the reader runs because
 * the reader recurses for each level, so deep input is turned away before it uses stack.
 */
#include "engine/platform/JsonText.h"

#include <exception>
#include <memory>

#include <json/reader.h>

namespace vesu {

namespace {

// jsoncpp's messages span lines ("* Line 1, Column 2\n  Syntax error ..."); a log line is one line.
std::string oneLine(const std::string& text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (blank) {
            // A run of blanks is only remembered here and written as one space before the next
            // visible character, so none appears at the start or the end.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        if (!(out.empty() && c == '*')) out += c;
    }
    return out;
}

}  // namespace

// Counts brackets outside strings without matching their kinds, which is left to the reader.
// "[[1],{}]" gives 2, and brackets within quotes count for nothing. Above the limit it stops at
// once, so the result is then a lower bound.
int JsonText::nestingDepth(const std::string& text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

bool JsonText::parse(const std::string& text, Json::Value& out, std::string& error) {
    return parse(text, out, error, Options());
}

bool JsonText::parse(const std::string& text, Json::Value& out, std::string& error, const Options& options) {
    if (nestingDepth(text, options.maxNesting) > options.maxNesting) {
        error = "brackets nest deeper than " + std::to_string(options.maxNesting) + " levels";
        return false;
    }
    try {
        Json::CharReaderBuilder builder;
        // Has to come before the settings below, because strict mode writes its own stackLimit and
        // failIfExtra.
        if (options.strict) Json::CharReaderBuilder::strictMode(&builder.settings_);
        builder["collectComments"] = false;
        // Leaves room above the limit checked earlier, so that check decides and the reader's own
        // limit, which throws, stays in reserve.
        builder["stackLimit"] = options.maxNesting + 50;
        builder["failIfExtra"] = options.failIfExtra || options.strict;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value value;
        std::string messages;
        if (!reader->parse(text.data(), text.data() + text.size(), &value, &messages)) {
            error = oneLine(messages);
            if (error.empty()) error = "not JSON";
            return false;
        }
        // Assigned only after a full parse, so a failure leaves the caller's value as it was.
        out = std::move(value);
        return true;
    } catch (const std::exception& e) {
        error = oneLine(e.what());
    } catch (...) {
        error = "the JSON reader failed";
    }
    return false;
}

}  // namespace vesu
