/*
 * Highlights the word being spoken by colouring a byte range of a label. start loads the
 * narration's timings and fixes a place for each word; update turns the playing time into a word
 * index, and light moves the colour. places_ runs parallel to the timed words and lit_ is an index
 * into it, so they are reset together in stop.
 */
#include "Classes/ReadAlong.h"

#include <map>

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

namespace {

// Bytes from 0x80 up belong to multi-byte UTF-8 characters and count as letters. Apostrophe and
// hyphen join too, so "well" is not found inside "well-known".
bool isWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '\'' ||
           c == '-';
}

// `word` as a whole word of `text` at or after `from`; npos when it is not there.
std::size_t findWord(const std::string& text, const std::string& word, std::size_t from) {
    // Goes on one byte after a rejected hit: "he" in "the hen he" is refused at 1 and 4 and found
    // at 8.
    for (std::size_t at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startsWord = at == 0 || !isWordByte(text[at - 1]);
        const bool endsWord = at + word.size() == text.size() || !isWordByte(text[at + word.size()]);
        if (startsWord && endsWord) return at;
    }
    return std::string::npos;
}

void collectLabels(vesu::Node* node, std::vector<vesu::Label*>& out) {
    if (!node) return;
    if (auto* label = dynamic_cast<vesu::Label*>(node)) out.push_back(label);
    for (vesu::Node* child : node->getChildren()) collectLabels(child, out);
}

}  // namespace

void ReadAlong::start(vesu::Label* label, vesu::Node* page, const std::string& narrationPath) {
    // Runs before the checks, so a failed start also ends the previous narration. path_ then stays
    // empty, which makes update do nothing.
    stop();
    if (!label || narrationPath.empty()) return;
    timings_ = NarrationTimings::forNarration(narrationPath);
    if (timings_.empty()) return;
    path_ = narrationPath;
    place(label, page);
}

// Each paragraph goes to the first label, the shown one first, that holds all
// its words in their order (after what an earlier paragraph took of it).
void ReadAlong::place(vesu::Label* shown, vesu::Node* page) {
    std::vector<vesu::Label*> candidates = {shown};
    collectLabels(page, candidates);
    std::map<vesu::Label*, std::size_t> used;  // bytes of each label already read
    const std::vector<NarrationTimings::Word>& words = timings_.words();
    // Words of a paragraph that fits no label keep a null label and are never lit.
    places_.assign(words.size(), Place{});
    for (std::size_t first = 0; first < words.size();) {
        std::size_t last = first;
        while (last < words.size() && words[last].paragraph == words[first].paragraph) ++last;
        for (vesu::Label* label : candidates) {
            const std::string& text = label->getString();
            std::size_t cursor = used[label];
            std::vector<Place> found;
            for (std::size_t i = first; i < last; ++i) {
                const std::size_t at = findWord(text, words[i].text, cursor);
                if (at == std::string::npos) break;
                found.push_back({label, at, at + words[i].text.size()});
                cursor = at + words[i].text.size();
            }
            // A partly matched paragraph is dropped whole, and used keeps its old value for the
            // next one.
            if (found.size() != last - first) continue;
            std::copy(found.begin(), found.end(), places_.begin() + long(first));
            used[label] = cursor;
            break;
        }
        first = last;
    }
}

void ReadAlong::update(double seconds, const std::string& playingPath) {
    if (path_.empty()) return;
    // A negative time or another narration's path counts as not playing.
    const bool playing = seconds >= 0 && playingPath == path_;
    if (!playing) {
        // Before the narration is heard the light waits; once it has stopped, it ends.
        if (started_) stop();
        return;
    }
    started_ = true;
    light(timings_.wordAt(seconds));
}

void ReadAlong::stop() {
    // Must come first, because finding the lit label needs places_.
    light(-1);
    path_.clear();
    places_.clear();
    timings_ = NarrationTimings();
    started_ = false;
}

vesu::Label* ReadAlong::getLitLabel() const { return lit_ >= 0 ? places_[std::size_t(lit_)].label : nullptr; }

void ReadAlong::light(int word) {
    // A word without a place puts out the previous light.
    if (word >= 0 && !places_[std::size_t(word)].label) word = -1;
    if (word == lit_) return;
    // Uses the old lit_, so it has to precede the assignment; the next word may be in another
    // label.
    if (vesu::Label* before = getLitLabel()) before->setColorSpans({});
    lit_ = word;
    if (word < 0) return;
    const Place& at = places_[std::size_t(word)];
    at.label->setColorSpans({vesu::ColorSpan{at.begin, at.end, kHighlight}});
}
