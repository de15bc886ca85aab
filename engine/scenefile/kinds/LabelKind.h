#pragma once

#include "engine/scenefile/NodeKind.h"

namespace vesu {

class Label;

// Kind "label": "text", "font" (asset name), "fontSize", "dimensions" ([w, h], wraps when w > 0), "align" ("left", "center", "right").
// "textFile" (asset name of a UTF-8 text, such as "story/en/pg_01.txt") gives the text instead of "text";
// "paragraph" (1-based) takes only that paragraph of it (paragraphs are separated by an empty line).
class LabelKind : public NodeKind {
public:
    [[nodiscard]] const char* name() const override { return "label"; }

    Node* create(const NodeDescription& d) const override;
    [[nodiscard]] bool matches(const Node* node) const override;
    void apply(Node* node, const NodeDescription& d) const override;
    void listAssets(const Json::Value& json, std::vector<AssetReference>& out) const override;

private:
    static void applyTextFile(Label* label, const NodeDescription& d, const std::string& textFile);
};

}  // namespace vesu
