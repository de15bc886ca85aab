/*
 * Edits one string by whole visible characters while the field holds the director's text input.
 * Typed text enters through insertText, is checked as UTF-8, offered to the delegate, cut to the
 * length limit and stored by setString, which then chooses between text and placeholder for
 * display. The delegate can refuse attaching, detaching by request, inserting and deleting by
 * answering false. The attached_ and detaching_ flags keep the field in step with the input
 * dispatcher, so that a detach is reported to the delegate once.
 */
#include "engine/scene/TextField.h"

#include <algorithm>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/InputDispatcher.h"
#include "engine/scene/TextFieldDelegate.h"

namespace vesu {

namespace {

// ---- UTF-8 by whole characters ----

struct CodePoint {
    std::size_t offset;
    char32_t value;
};

// How a UTF-8 sequence starts: its lead byte's marker bits, its length, the
// lead's payload bits and the smallest value it may carry (shorter forms are overlong).
struct SequenceKind {
    unsigned char mask, marker;
    std::size_t length;
    char32_t minimum;
};
constexpr SequenceKind kSequences[] = {
    {0x80, 0x00, 1, 0x0}, {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};

// Decodes the code point at `i`; its byte length, or 0 for a malformed,
// overlong or surrogate sequence.
std::size_t decodeAt(const std::string& s, std::size_t i, char32_t& out) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    for (const SequenceKind& kind : kSequences) {
        if ((byte(i) & kind.mask) != kind.marker) continue;
        // The length check comes before the continuation bytes are read, so a sequence cut off by
        // the end of the string is refused, not read past.
        if (i + kind.length > s.size()) return 0;
        char32_t value = byte(i) & static_cast<unsigned char>(~kind.mask);
        for (std::size_t k = 1; k < kind.length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return 0;
            // Each continuation byte adds six bits. For E2 82 AC the lead gives 0x2, then 0x82,
            // then 0x20AC.
            value = (value << 6) | (byte(i + k) & 0x3F);
        }
        if (value < kind.minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
        out = value;
        return kind.length;
    }
    // Reached when the lead byte fits no row, such as a stray continuation byte 0x80.
    return 0;
}

// The code points of `s`; false if it is not valid UTF-8.
bool decode(const std::string& s, std::vector<CodePoint>& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        char32_t value = 0;
        const std::size_t length = decodeAt(s, i, value);
        // On failure `out` still holds the code points decoded before the bad sequence.
        if (length == 0) return false;
        out.push_back({i, value});
        i += length;
    }
    return true;
}

// Code points that belong to the character before them: combining marks, variation selectors,
// emoji skin tones, tag characters and the zero-width joiner.
bool isExtender(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F) || c == 0x200D;
}

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// Byte offsets where each whole character of valid UTF-8 `s` starts.
std::vector<std::size_t> characterStarts(const std::string& s) {
    std::vector<CodePoint> points;
    decode(s, points);
    std::vector<std::size_t> starts;
    int regionalRun = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const char32_t c = points[k].value;
        const bool joined = k > 0 && points[k - 1].value == 0x200D;
        // Flags are pairs of regional indicators, so every second one in a run joins the first.
        // Four in a row give starts at the first and third: two characters.
        const bool secondOfFlag = isRegionalIndicator(c) && regionalRun % 2 == 1;
        // The first code point starts a character even if it is an extender, so non-empty valid
        // text has at least one start.
        if (starts.empty() || !(isExtender(c) || joined || secondOfFlag)) starts.push_back(points[k].offset);
        regionalRun = isRegionalIndicator(c) ? regionalRun + 1 : 0;
    }
    return starts;
}

bool isValidUtf8(const std::string& s) {
    std::vector<CodePoint> points;
    return decode(s, points);
}

InputDispatcher& input() { return Director::getInstance()->getInputDispatcher(); }

}  // namespace

TextField* TextField::create() { return createZeroed<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontPath, float fontSize) {
    return createZeroed<TextField>(placeholder, fontPath, fontSize);
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontPath, float fontSize,
                             const Size& dimensions, TextAlign alignment) {
    return createZeroed<TextField>(placeholder, fontPath, fontSize, dimensions, alignment);
}

TextField::~TextField() {
    // The dispatcher must not keep a pointer to a field that is gone; the
    // delegate may already be gone too, so it is not told.
    delegate_ = nullptr;
    if (attached_ && Director::hasInstance()) input().detachTextInput(this);
}

bool TextField::init() { return init(std::string(), std::string(), 24); }

bool TextField::init(const std::string& placeholder, const std::string& fontPath, float fontSize) {
    return init(placeholder, fontPath, fontSize, Size(), TextAlign::Left);
}

bool TextField::init(const std::string& placeholder, const std::string& fontPath, float fontSize,
                     const Size& dimensions, TextAlign alignment) {
    if (!Label::init(std::string(), fontPath, fontSize, dimensions, alignment)) return false;
    setPlaceHolder(placeholder);
    return true;
}

void TextField::setString(const std::string& text) {
    if (!isValidUtf8(text)) {
        Log::error("TEXTFIELD: text refused: it is not valid UTF-8");
        return;
    }
    std::string kept = text;
    if (maxLength_ > 0) {
        const std::vector<std::size_t> starts = characterStarts(kept);
        // starts[maxLength_] is the offset of the first character over the limit. With a limit of
        // 3, "abcd" has starts 0, 1, 2, 3 and is cut to 3 bytes. A limit of 0 means none.
        if (starts.size() > maxLength_) kept.resize(starts[maxLength_]);
    }
    Label::setString(kept);
    showTextOrPlaceholder();
}

std::size_t TextField::getCharCount() const { return characterStarts(getString()).size(); }

void TextField::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    showTextOrPlaceholder();
}

void TextField::setMaxLength(std::size_t characters) {
    maxLength_ = characters;
    // Storing the current text again applies the new limit, since setString does the cutting.
    if (maxLength_ > 0 && getCharCount() > maxLength_) setString(getString());
}

void TextField::showTextOrPlaceholder() { setDisplayedText(getString().empty() ? placeholder_ : getString()); }

bool TextField::attachWithIME() {
    // Both sides are checked: a field whose flag is set but which the dispatcher no longer holds
    // may attach again.
    if (attached_ && input().getTextInput() == this) return false;
    if (delegate_ && !delegate_->onTextFieldAttach(this)) return false;
    attached_ = true;
    input().attachTextInput(this);
    return true;
}

bool TextField::detachWithIME() {
    if (!attached_) return false;
    if (delegate_ && !delegate_->onTextFieldDetach(this)) return false;
    // The delegate has already agreed above; the flag stops didDetachFromKeyboard from telling it
    // a second time if called during the detach.
    detaching_ = true;
    input().detachTextInput(this);
    detaching_ = false;
    attached_ = false;
    return true;
}

void TextField::didDetachFromKeyboard() {
    if (!attached_) return;
    attached_ = false;
    // Taken away rather than given up: the delegate hears of it afterwards.
    if (!detaching_ && delegate_) delegate_->onTextFieldDetach(this);
}

void TextField::insertText(const std::string& text) {
    if (text.empty()) return;
    if (!isValidUtf8(text)) {
        Log::error("TEXTFIELD: typed text refused: it is not valid UTF-8");
        return;
    }
    if (delegate_ && !delegate_->onTextFieldInsertText(this, text)) return;
    const std::size_t newline = text.find('\n');
    // Only the part before the first newline is kept, and the newline ends input: "ab\ncd" appends
    // "ab" and detaches. With no newline, substr takes the whole text.
    appendText(text.substr(0, newline));
    if (newline != std::string::npos) detachWithIME();
}

void TextField::appendText(const std::string& piece) {
    if (piece.empty()) return;
    const std::string& before = getString();
    std::string combined = before + piece;
    if (maxLength_ > 0) {
        // Characters are counted on the joined string because the piece may extend the last
        // character. At a full limit, a combining accent still fits, as it adds no start.
        const std::vector<std::size_t> starts = characterStarts(combined);
        // Cut at the limit, but never into what was already there.
        if (starts.size() > maxLength_) combined.resize(std::max(starts[maxLength_], before.size()));
    }
    // Equal sizes mean the limit removed the whole piece, so the text is left alone.
    if (combined.size() != before.size()) setString(combined);
}

void TextField::deleteBackward() {
    const std::string& text = getString();
    if (text.empty()) return;
    const std::vector<std::size_t> starts = characterStarts(text);
    // The last start covers a whole character, so "e" followed by U+0301 goes in one step, all
    // three bytes.
    const std::size_t last = starts.empty() ? 0 : starts.back();
    const std::string deleted = text.substr(last);
    if (delegate_ && !delegate_->onTextFieldDeleteBackward(this, deleted)) return;
    setString(text.substr(0, last));
}

void TextField::draw(Renderer& renderer, const DrawState& state) {
    // Here true means the delegate has taken over the drawing, unlike the other callbacks, where
    // false stops the action.
    if (delegate_ && delegate_->onTextFieldDraw(this)) return;
    if (!isShowingPlaceholder()) {
        drawText(renderer, state);
        return;
    }
    DrawState placeholderState = state;
    // Replaces the cascaded colour but keeps the opacity, so the placeholder still fades with its
    // parents.
    placeholderState.color = placeholderColor_;
    drawText(renderer, placeholderState);
}

void TextField::onExit() {
    // Leaving the scene cannot be vetoed, so this bypasses detachWithIME. With detaching_ unset,
    // didDetachFromKeyboard can still inform the delegate.
    if (attached_) input().detachTextInput(this);
    Label::onExit();
}

}  // namespace vesu
