/*
 * Builds labels from scene-file descriptions: create makes a bare Label and apply then sets what
 * the description gives. The text can come from the description itself or from a text file, of
 * which paragraphOf picks one paragraph or the whole. Problems with the font, the alignment or the
 * text file are reported through the description's error, and the label is still usable
 * afterwards.
 */
#include "engine/scenefile/kinds/LabelKind.h"

#include <vector>

#include "engine/base/NamedValue.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scenefile/NodeDescription.h"

namespace vesu {

namespace {
const NamedValue<TextAlign> kAlignments[] = {
    {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};

// Paragraph n (1-based) of text; paragraphs are separated by empty lines. Trailing blanks are cut.
std::string paragraphOf(const std::string& text, int n) {
    // Starts with one empty paragraph, so back() is valid from the first line on. "A\nB\n\n\nC\n"
    // ends up as "A\nB" and "C".
    std::vector<std::string> paragraphs(1);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Files with Windows line ends leave a '\r' on each line, which must not be shown.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) {
            // Opens a new paragraph only after one with text, so several blank lines in a row
            // separate just once and leading ones add nothing.
            if (!paragraphs.back().empty()) paragraphs.emplace_back();
        } else {
            if (!paragraphs.back().empty()) paragraphs.back() += '\n';
            paragraphs.back() += line;
        }
        start = end + 1;
    }
    // Blank lines at the end, or just a final newline, have opened a paragraph that got no text.
    if (paragraphs.back().empty() && paragraphs.size() > 1) paragraphs.pop_back();
    // Zero asks for the whole text, with the paragraphs joined by exactly one empty line each.
    if (n == 0) {
        std::string all;
        for (const std::string& p : paragraphs) all += (all.empty() ? "" : "\n\n") + p;
        return all;
    }
    return n <= static_cast<int>(paragraphs.size()) ? paragraphs[static_cast<size_t>(n - 1)] : std::string();
}
}  // namespace

Node* LabelKind::create(const NodeDescription&) const { return Label::create(); }
bool LabelKind::matches(const Node* node) const { return dynamic_cast<const Label*>(node) != nullptr; }

void LabelKind::apply(Node* node, const NodeDescription& d) const {
    // The cast is unchecked, so the node must be a Label, as create makes and matches tests for.
    auto* label = static_cast<Label*>(node);
    std::string font;
    if (d.readString("font", font) && !font.empty()) {
        // The text renderer reads the font itself (FileBytes), so it gets where its bytes are.
        std::string path = FileUtils::getInstance().diskPathForAsset(font);
        if (path.empty()) d.error("font \"%s\" not found; the default font is used", font.c_str());
        label->setFontName(path.empty() ? font : path);
    }
    float size = 0;
    if (d.readNumber("fontSize", size, 1, 1000)) label->setFontSize(size);
    Size dimensions;
    if (d.readSize("dimensions", dimensions)) label->setDimensions(dimensions);
    std::string align;
    if (d.readString("align", align)) {
        TextAlign alignment = TextAlign::Left;
        if (valueForName(kAlignments, align, alignment))
            label->setHorizontalAlignment(alignment);
        else
            d.error("\"align\" must be \"left\", \"center\" or \"right\", not \"%s\"; ignored", align.c_str());
    }
    std::string text;
    // Set before the text file is tried, so "text" is what remains when the file or its paragraph
    // can't be found, and the file's text replaces it otherwise.
    if (d.readString("text", text)) label->setString(text);
    std::string textFile;
    if (d.readString("textFile", textFile) && !textFile.empty()) applyTextFile(label, d, textFile);
}

void LabelKind::applyTextFile(Label* label, const NodeDescription& d, const std::string& textFile) {
    // Zero makes paragraphOf return the whole file; numbers from the scene file count from 1.
    int paragraph = 0;
    d.readInt("paragraph", paragraph, 1, 1000);
    std::string path = FileUtils::getInstance().diskPathForAsset(textFile);
    std::string text;
    if (path.empty() || !FileUtils::getInstance().getContents(path, text)) {
        d.error("text file \"%s\" not found; the label keeps its text", textFile.c_str());
        return;
    }
    std::string shown = paragraphOf(text, paragraph);
    // Empty means that the number is past the last paragraph or that the file holds nothing but
    // blanks.
    if (shown.empty()) {
        d.error("text file \"%s\" has no paragraph %d; the label keeps its text", textFile.c_str(), paragraph);
        return;
    }
    label->setString(shown);
}

void LabelKind::listAssets(const Json::Value& json, std::vector<AssetReference>& out) const {
    // These are the two keys whose values apply looks up as assets.
    addAsset(json, "font", AssetReference::Type::Font, out);
    addAsset(json, "textFile", AssetReference::Type::Text, out);
}

}  // namespace vesu
