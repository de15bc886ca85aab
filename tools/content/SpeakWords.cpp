// speak-words: the content build's narration helper.
//
//   speak-words speak VOICE SPEED TEXT.txt OUT.wav OUT.words
//       Reads TEXT aloud with espeak-ng's library (its [[phoneme]] input
//       allowed) into a mono WAV, and writes where each of the text's words
//       is spoken, from the synthesiser's own word events.
//   speak-words timings SHOWN.txt IN.words SHIFT SECONDS OUT.json
//       Writes the read-along timings of the shown text: word n of IN.words
//       (n counts the spoken text's words) is word n of SHOWN, its times
//       moved by SHIFT seconds and kept within 0..SECONDS.
//
// A .words file: the line "words N" (the spoken text's word count), then one
// line "INDEX START END" (seconds) per spoken word that has a time. Words are
// what lies between blanks, counted over the whole text. Both modes print
// their failure on stderr and exit with 1.

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Word {
    std::size_t begin = 0;  // bytes into its text
    std::size_t end = 0;
    int paragraph = 1;      // paragraphs are separated by an empty line
};

struct Timing {
    double start = 0;
    double end = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::vector<Word> wordsOf(const std::string& text) {
    std::vector<Word> words;
    int paragraph = 1, newlines = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            if (text[i] == '\n') ++newlines;
            ++i;
            continue;
        }
        if (newlines >= 2 && !words.empty()) ++paragraph;
        newlines = 0;
        Word w;
        w.begin = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        w.end = i;
        w.paragraph = paragraph;
        words.push_back(w);
    }
    return words;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

int fail(const std::string& message) {
    std::cerr << "speak-words: " << message << "\n";
    return 1;
}

// ---- speak ----

struct Synthesis {
    std::vector<short> samples;
    std::vector<std::pair<int, double>> wordStarts;  // character position (1-based), seconds
};

int collect(short* wav, int count, espeak_EVENT* events) {
    auto* out = static_cast<Synthesis*>(events->user_data);
    if (wav && count > 0) out->samples.insert(out->samples.end(), wav, wav + count);
    for (espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e)
        if (e->type == espeakEVENT_WORD) out->wordStarts.emplace_back(e->text_position, e->audio_position / 1000.0);
    return 0;
}

// Byte offset of the 1-based character position `chars` in UTF-8 text.
std::size_t byteOfCharacter(const std::string& text, int chars) {
    std::size_t pos = 0;
    for (int seen = 1; pos < text.size() && seen < chars; ++pos)
        if ((static_cast<unsigned char>(text[pos + 1]) & 0xc0) != 0x80) ++seen;
    return pos;
}

// The end of the sound that starts at `from`: the last 10 ms frame before
// `until` that is not near silence (the pause after a word is not the word).
double soundEnd(const std::vector<short>& samples, int rate, double from, double until) {
    const std::size_t frame = std::size_t(rate / 100);
    const std::size_t first = std::size_t(from * rate), last = std::min(samples.size(), std::size_t(until * rate));
    double end = from;
    for (std::size_t at = first; at + frame <= last; at += frame) {
        double energy = 0;
        for (std::size_t k = at; k < at + frame; ++k) energy += double(samples[k]) * samples[k];
        const double rms = std::sqrt(energy / double(frame)) / 32768.0;
        if (rms > 0.003) end = double(at + frame) / rate;  // about -50 dBFS
    }
    return std::max(end, from);
}

bool writeWav(const std::string& path, const std::vector<short>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [&out](std::uint16_t v) { out.put(char(v & 0xff)); out.put(char(v >> 8)); };
    const std::uint32_t bytes = std::uint32_t(samples.size() * 2);
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVEfmt ", 8); u32(16); u16(1); u16(1);
    u32(std::uint32_t(rate)); u32(std::uint32_t(rate * 2)); u16(2); u16(16); out.write("data", 4); u32(bytes);
    for (short s : samples) u16(std::uint16_t(s));
    return bool(out);
}

int speak(const std::string& voice, int speed, const std::string& textPath, const std::string& wavPath,
          const std::string& wordsPath) {
    std::string text;
    if (!readFile(textPath, text)) return fail("cannot read " + textPath);
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) return fail("espeak-ng did not start");
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) return fail("espeak-ng has no voice " + voice);
    espeak_SetParameter(espeakRATE, speed, 0);
    espeak_SetParameter(espeakWORDGAP, 4, 0);
    espeak_SetSynthCallback(collect);
    Synthesis result;
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakPHONEMES, nullptr,
                     &result) != EE_OK || espeak_Synchronize() != EE_OK)
        return fail("espeak-ng failed on " + textPath);
    espeak_Terminate();
    if (result.samples.empty()) return fail("espeak-ng said nothing for " + textPath);
    if (!writeWav(wavPath, result.samples, rate)) return fail("cannot write " + wavPath);

    // The first event inside a word starts it; it lasts until its sound ends
    // before the next word starts.
    const std::vector<Word> words = wordsOf(text);
    std::map<std::size_t, double> starts;
    for (const auto& [position, seconds] : result.wordStarts) {
        const std::size_t byte = byteOfCharacter(text, position);
        for (std::size_t n = 0; n < words.size(); ++n)
            if (byte >= words[n].begin && byte < words[n].end && !starts.count(n)) starts[n] = seconds;
    }
    const double total = double(result.samples.size()) / rate;
    std::ofstream out(wordsPath);
    out << "words " << words.size() << "\n";
    for (auto it = starts.begin(); it != starts.end(); ++it) {
        auto next = std::next(it);
        const double until = next == starts.end() ? total : next->second;
        out << it->first << " " << it->second << " " << soundEnd(result.samples, rate, it->second, until) << "\n";
    }
    return out ? 0 : fail("cannot write " + wordsPath);
}

// ---- timings ----

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", unsigned(c));
            out += code;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The word without the punctuation around it: what the reader sees lit.
std::string letters(const std::string& word) {
    const std::string around = "\"'.,!?;:()";
    std::size_t b = 0, e = word.size();
    while (b < e && around.find(word[b]) != std::string::npos) ++b;
    while (e > b && around.find(word[e - 1]) != std::string::npos) --e;
    return word.substr(b, e - b);
}

// A word spoken from phonemes ("[[h'm::]]") gets no word event: words with
// no time between two timed ones share the pause between those evenly.
void fillUntimedWords(std::map<std::size_t, Timing>& timed) {
    std::map<std::size_t, Timing> filled;
    for (auto next = std::next(timed.begin()); next != timed.end(); ++next) {
        const auto& [before, was] = *std::prev(next);
        const std::size_t missing = next->first - before - 1;
        if (missing == 0) continue;
        const double step = std::max(0.0, next->second.start - was.end) / double(missing);
        for (std::size_t k = 0; k < missing; ++k)
            filled[before + 1 + k] = Timing{was.end + step * double(k), was.end + step * double(k + 1)};
    }
    timed.insert(filled.begin(), filled.end());
}

int timings(const std::string& shownPath, const std::string& wordsPath, double shift, double seconds,
            const std::string& jsonPath) {
    std::string shown, spoken;
    if (!readFile(shownPath, shown)) return fail("cannot read " + shownPath);
    if (!readFile(wordsPath, spoken)) return fail("cannot read " + wordsPath);
    std::istringstream in(spoken);
    std::string keyword;
    std::size_t count = 0;
    if (!(in >> keyword >> count) || keyword != "words") return fail(wordsPath + " does not start with 'words N'");
    const std::vector<Word> words = wordsOf(shown);
    if (count != words.size())
        return fail("the spoken form has " + std::to_string(count) + " words, the shown text " +
                    std::to_string(words.size()) + " (" + shownPath + ")");
    std::map<std::size_t, Timing> timed;
    std::size_t index;
    Timing t;
    while (in >> index >> t.start >> t.end)
        if (index < words.size()) timed[index] = t;
    if (timed.empty()) return fail("no word of " + shownPath + " has a time");
    fillUntimedWords(timed);

    std::ostringstream json;
    json.setf(std::ios::fixed);
    json.precision(3);
    json << "{\n  \"seconds\": " << seconds << ",\n  \"words\": [";
    double last = 0;
    bool first = true;
    for (const auto& [n, time] : timed) {
        const std::string text = letters(shown.substr(words[n].begin, words[n].end - words[n].begin));
        if (text.empty()) continue;
        const double start = std::clamp(std::max(time.start + shift, last), 0.0, seconds);
        const double end = std::clamp(std::max(time.end + shift, start), start, seconds);
        last = end;
        json << (first ? "\n" : ",\n") << "    {\"word\": " << jsonString(text) << ", \"paragraph\": "
             << words[n].paragraph << ", \"start\": " << start << ", \"end\": " << end << "}";
        first = false;
    }
    json << "\n  ]\n}\n";
    std::ofstream out(jsonPath);
    out << json.str();
    return out ? 0 : fail("cannot write " + jsonPath);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 6 && args[0] == "speak") return speak(args[1], std::atoi(args[2].c_str()), args[3], args[4], args[5]);
    if (args.size() == 6 && args[0] == "timings")
        return timings(args[1], args[2], std::atof(args[3].c_str()), std::atof(args[4].c_str()), args[5]);
    std::cerr << "usage: speak-words speak VOICE SPEED TEXT.txt OUT.wav OUT.words\n"
                 "       speak-words timings SHOWN.txt IN.words SHIFT SECONDS OUT.json\n";
    return 2;
}
