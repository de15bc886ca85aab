#pragma once

#include <string>
#include <vector>

// When each word of a narration is spoken: the read-along file that the
// content build writes beside every narration ("sounds/voice/english/pg_01.json"
// beside "pg_01.mp3"; format in docs/content.md). Times are seconds from the
// start of the narration as it plays. Plain data; any thread.
class NarrationTimings {
public:
    struct Word {
        std::string text;  // the word as the page shows it, without the punctuation around it
        int paragraph = 1; // paragraph of the narration's text (1-based)
        double start = 0;
        double end = 0;
    };

    // Reads `json`; false with a one-line reason in `error` (and `out`
    // untouched) when it is not that format: a "words" array of objects with
    // a non-empty "word", a "paragraph" of 1 or more and "start" <= "end",
    // each word starting no earlier than the one before it ends.
    static bool parse(const std::string& json, NarrationTimings& out, std::string& error);
    // The timings of the narration at asset path `narrationPath` (".mp3"
    // becomes ".json"); empty, with a log line, when the file is missing or
    // not that format.
    static NarrationTimings forNarration(const std::string& narrationPath);

    [[nodiscard]] const std::vector<Word>& words() const { return words_; }
    [[nodiscard]] bool empty() const { return words_.empty(); }
    // The index of the word being spoken `seconds` into the narration
    // (start <= seconds < end), or -1 before, after and between words.
    [[nodiscard]] int wordAt(double seconds) const;

private:
    std::vector<Word> words_;
};
