#include "engine/scenefile/kinds/LabelKind.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scenefile/NodeDescription.h"

namespace vesu {

namespace {
bool alignFromName(const std::string& name, TextAlign& out) {
    if (name == "left") out = TextAlign::Left;
    else if (name == "center") out = TextAlign::Center;
    else if (name == "right") out = TextAlign::Right;
    else return false;
    return true;
}
}  // namespace

Node* LabelKind::create(const NodeDescription&) const { return Label::create(); }
bool LabelKind::matches(const Node* node) const { return dynamic_cast<const Label*>(node) != nullptr; }

void LabelKind::apply(Node* node, const NodeDescription& d) const {
    auto* label = static_cast<Label*>(node);
    std::string font;
    if (d.readString("font", font) && !font.empty()) {
        // The text renderer opens the font file itself, so it gets the file on disk.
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
        if (alignFromName(align, alignment))
            label->setHorizontalAlignment(alignment);
        else
            d.error("\"align\" must be \"left\", \"center\" or \"right\", not \"%s\"; ignored", align.c_str());
    }
    std::string text;
    if (d.readString("text", text)) label->setString(text);
}

void LabelKind::listAssets(const Json::Value& json, std::vector<AssetReference>& out) const {
    addAsset(json, "font", AssetReference::Type::Font, out);
}

}  // namespace vesu
