/*
 * Reads the word times of a narration and finds the word being spoken at a given moment.
 * forNarration derives the file's path and hands its text to parse, which checks each entry before
 * storing it. wordAt's binary search relies on the order that parse enforces.
 */
#include "Classes/NarrationTimings.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"

bool NarrationTimings::parse(const std::string& json, NarrationTimings& out, std::string& error) {
    Json::Value root;
    if (!vesu::JsonText::parse(json, root, error)) return false;
    // A missing "words" gives a null value, which fails the array test below. An empty array
    // passes and gives timings with no words.
    const Json::Value& list = root.isObject() ? root["words"] : Json::Value();
    if (!list.isArray()) {
        error = "no \"words\" array";
        return false;
    }
    // Collected apart and moved into `out` only at the end, so a bad entry halfway leaves `out` as
    // it was.
    std::vector<Word> words;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& item = list[i];
        const std::string at = "word " + std::to_string(i + 1);
        if (!item.isObject() || !item["word"].isString() || item["word"].asString().empty() ||
            !item["paragraph"].isInt() || !item["start"].isNumeric() || !item["end"].isNumeric()) {
            error = at + ": wants a non-empty \"word\", a \"paragraph\", a \"start\" and an \"end\"";
            return false;
        }
        Word word{item["word"].asString(), item["paragraph"].asInt(), item["start"].asDouble(), item["end"].asDouble()};
        // Written as negated tests so that a NaN, for which every comparison is false, is refused
        // too.
        if (word.paragraph < 1 || !(word.start >= 0) || !(word.end >= word.start)) {
            error = at + ": paragraph below 1, or times out of order";
            return false;
        }
        // Equal times pass: a word may start at 0.4 when the one before ends at 0.4.
        if (!words.empty() && word.start < words.back().end) {
            error = at + ": starts before the word before it ends";
            return false;
        }
        words.push_back(std::move(word));
    }
    out.words_ = std::move(words);
    return true;
}

NarrationTimings NarrationTimings::forNarration(const std::string& narrationPath) {
    NarrationTimings timings;
    const std::size_t dot = narrationPath.rfind('.');
    // A path without an extension gives empty timings without a log line.
    if (narrationPath.empty() || dot == std::string::npos) return timings;
    const std::string name = narrationPath.substr(0, dot) + ".json";
    const std::string path = vesu::FileUtils::getInstance().diskPathForAsset(name);
    std::string text, error;
    if (path.empty() || !vesu::FileUtils::getInstance().getContents(path, text)) {
        vesu::Log::error("READ ALONG: no timings %s; the words are not lit", name.c_str());
    } else if (!parse(text, timings, error)) {
        vesu::Log::error("READ ALONG: %s is not read-along timings (%s); the words are not lit", name.c_str(),
                         error.c_str());
    }
    return timings;
}

int NarrationTimings::wordAt(double seconds) const {
    // The last word starting at or before `seconds`.
    auto after = std::upper_bound(words_.begin(), words_.end(), seconds,
                                  [](double t, const Word& w) { return t < w.start; });
    // Before the first word there is nothing for std::prev to step back to.
    if (after == words_.begin()) return -1;
    const auto word = std::prev(after);
    // With words at 0-0.4 and 0.5-0.9, 0.45 finds the first word, already over, and gives -1; 0.5
    // gives 1.
    return seconds < word->end ? int(word - words_.begin()) : -1;
}
