#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vesu {

class NodeKind;

// The node kinds scene files may use, by name: "node", "layer",
// "colorLayer", "sprite", "label", "menu", "menuItemImage", "particles",
// "subFile". A new kind is one NodeKind subclass and one line in the table.
// Read-only after first use; engine thread only.
class NodeKindTable {
public:
    static const NodeKindTable& shared();

    // The kind of that name, or null.
    [[nodiscard]] const NodeKind* find(const std::string& name) const;
    // Whether kind `name` is `wanted` or a special case of it ("colorLayer" is a
    // "layer" and a "node"). False for unknown names.
    [[nodiscard]] bool isA(const std::string& name, const std::string& wanted) const;
    [[nodiscard]] std::vector<std::string> names() const;

private:
    NodeKindTable();
    std::vector<std::unique_ptr<NodeKind>> kinds_;
};

}  // namespace vesu
