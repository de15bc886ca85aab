#pragma once

#include "engine/scenefile/NodeKind.h"

namespace vesu {

// Kind "particles": a ParticleSystem. "preset" ("flower", "explosion") gives
// the starting settings, "totalParticles" their size, "settings" overrides
// any setting by name (see docs/scene-files.md), "active": false makes an
// emitter that waits to be started.
class ParticlesKind : public NodeKind {
public:
    [[nodiscard]] const char* name() const override { return "particles"; }

    Node* create(const NodeDescription& d) const override;
    [[nodiscard]] bool matches(const Node* node) const override;
    void apply(Node* node, const NodeDescription& d) const override;
    void listAssets(const Json::Value& json, std::vector<AssetReference>& out) const override;
};

}  // namespace vesu
