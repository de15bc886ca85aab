/*
 * Holds one object for each node kind a scene file may name and answers lookups by that name. The
 * table is built on the first call of shared() and is handed out as const from then on. Lookups
 * scan the entries from the front, so the first entry with a matching name wins. Ancestry is
 * stored in no list: isA() works it out from each kind's baseName().
 */
#include "engine/scenefile/NodeKindTable.h"

#include "engine/scenefile/NodeKind.h"
#include "engine/scenefile/kinds/ColorLayerKind.h"
#include "engine/scenefile/kinds/LabelKind.h"
#include "engine/scenefile/kinds/LayerKind.h"
#include "engine/scenefile/kinds/MenuItemImageKind.h"
#include "engine/scenefile/kinds/MenuKind.h"
#include "engine/scenefile/kinds/ParticlesKind.h"
#include "engine/scenefile/kinds/PlainNodeKind.h"
#include "engine/scenefile/kinds/SpriteKind.h"
#include "engine/scenefile/kinds/SubFileKind.h"

namespace vesu {

const NodeKindTable& NodeKindTable::shared() {
    static const NodeKindTable table;
    return table;
}

NodeKindTable::NodeKindTable() {
    kinds_.push_back(std::make_unique<PlainNodeKind>());
    kinds_.push_back(std::make_unique<LayerKind>());
    kinds_.push_back(std::make_unique<ColorLayerKind>());
    kinds_.push_back(std::make_unique<SpriteKind>());
    kinds_.push_back(std::make_unique<LabelKind>());
    kinds_.push_back(std::make_unique<MenuKind>());
    kinds_.push_back(std::make_unique<MenuItemImageKind>());
    kinds_.push_back(std::make_unique<ParticlesKind>());
    kinds_.push_back(std::make_unique<SubFileKind>());
}

const NodeKind* NodeKindTable::find(const std::string& name) const {
    for (const auto& kind : kinds_)
        if (name == kind->name()) return kind.get();
    return nullptr;
}

bool NodeKindTable::isA(const std::string& name, const std::string& wanted) const {
    // Walk up the bases; the table has no cycles ("node" is its own root).
    const NodeKind* kind = find(name);
    // Asking whether "colorLayer" is a "node" takes three passes: colorLayer, its base layer, then
    // node, which matches. The guard stops the walk after eight kinds, and a base name that find()
    // does not know ends it with false.
    for (int guard = 0; kind && guard < 8; ++guard) {
        if (wanted == kind->name()) return true;
        if (std::string(kind->name()) == "node") return false;
        kind = find(kind->baseName());
    }
    return false;
}

std::vector<std::string> NodeKindTable::names() const {
    std::vector<std::string> out;
    for (const auto& kind : kinds_) out.push_back(kind->name());
    return out;
}

}  // namespace vesu
