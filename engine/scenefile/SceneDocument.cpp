#include "engine/scenefile/SceneDocument.h"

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
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        if (!(out.empty() && c == '*')) out += c;
    }
    return out;
}

bool isBlank(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return false;
    return true;
}
}  // namespace

int SceneDocument::nestingDepth(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

bool SceneDocument::parse(const std::string& text, Json::Value& out, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "the file is " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(kMaxBytes) +
                " a scene file may have";
        return false;
    }
    if (isBlank(text)) {
        error = "the file is empty";
        return false;
    }
    // jsoncpp throws past its own stack limit; refuse deep nesting before it gets there.
    if (nestingDepth(text, kMaxNesting) > kMaxNesting) {
        error = "brackets nest deeper than " + std::to_string(kMaxNesting) + " levels";
        return false;
    }
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = kMaxNesting + 50;
    builder["failIfExtra"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string messages;
    Json::Value value;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &messages)) {
        error = "not JSON: " + oneLine(messages);
        return false;
    }
    if (!value.isObject()) {
        error = "the top level must be an object ({ ... })";
        return false;
    }
    out = std::move(value);
    return true;
}

}  // namespace vesu
