/*
 * Makes particle systems from a preset and the overrides in a "settings" object. create starts
 * from the default or preset settings, lays the overrides on top and has the result checked before
 * it makes the system; refused settings give null and the node is skipped. apply only handles
 * "active", as the settings have already been used at creation. listAssets and create find the
 * overrides through the same lookup.
 */
#include "engine/scenefile/kinds/ParticlesKind.h"

#include <cstring>

#include "engine/base/NamedValue.h"
#include "engine/particles/ParticleExplosion.h"
#include "engine/particles/ParticleFlower.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scenefile/AssetPathMemo.h"
#include "engine/scenefile/NodeDescription.h"
#include "engine/scenefile/SceneFileRead.h"

namespace vesu {

namespace {
// The settings a file may name, by their names in ParticleSettings.
const struct { const char* name; float ParticleSettings::*field; } kNumbers[] = {
    {"emissionRate", &ParticleSettings::emissionRate},
    {"duration", &ParticleSettings::duration},
    {"life", &ParticleSettings::life},
    {"lifeVariance", &ParticleSettings::lifeVariance},
    {"startSize", &ParticleSettings::startSize},
    {"startSizeVariance", &ParticleSettings::startSizeVariance},
    {"endSize", &ParticleSettings::endSize},
    {"endSizeVariance", &ParticleSettings::endSizeVariance},
    {"speed", &ParticleSettings::speed},
    {"speedVariance", &ParticleSettings::speedVariance},
    {"angle", &ParticleSettings::angle},
    {"angleVariance", &ParticleSettings::angleVariance},
    {"radialAccel", &ParticleSettings::radialAccel},
    {"radialAccelVariance", &ParticleSettings::radialAccelVariance},
    {"tangentialAccel", &ParticleSettings::tangentialAccel},
    {"tangentialAccelVariance", &ParticleSettings::tangentialAccelVariance},
    {"startSpin", &ParticleSettings::startSpin},
    {"startSpinVariance", &ParticleSettings::startSpinVariance},
    {"endSpin", &ParticleSettings::endSpin},
    {"endSpinVariance", &ParticleSettings::endSpinVariance},
};
// Each row ties a name in the file to a member of ParticleSettings, so another point setting needs
// only a new row.
const struct { const char* name; Point ParticleSettings::*field; } kPoints[] = {
    {"sourcePosition", &ParticleSettings::sourcePosition},
    {"positionVariance", &ParticleSettings::positionVariance},
    {"gravity", &ParticleSettings::gravity},
};
// Colours are read apart from the other tables because each is an array of four numbers from 0 to
// 1, alpha included.
const struct { const char* name; Color4F ParticleSettings::*field; } kColors[] = {
    {"startColor", &ParticleSettings::startColor},
    {"startColorVariance", &ParticleSettings::startColorVariance},
    {"endColor", &ParticleSettings::endColor},
    {"endColorVariance", &ParticleSettings::endColorVariance},
};

const Json::Value* settingsOf(const Json::Value& json) {
    if (!json.isObject()) return nullptr;
    const Json::Value* value = json.find("settings", "settings" + std::strlen("settings"));
    // A "settings" of another type counts as none here; create logs it, while listAssets passes
    // over it silently.
    return value && value->isObject() ? value : nullptr;
}

const NamedValue<ParticlePositionType> kPositionTypes[] = {{"free", ParticlePositionType::Free},
                                                           {"relative", ParticlePositionType::Relative},
                                                           {"grouped", ParticlePositionType::Grouped}};

// Overrides from the "settings" object; a field of the wrong type is logged and skipped.
void readOverrides(const NodeDescription& s, ParticleSettings& settings) {
    // The numbers in the table share one range, from minus to plus this limit, whatever their
    // unit; refusing a value that does not suit its setting is left to checkSettings.
    const double limit = NodeDescription::kMaxLength;
    int total = 0;
    // This count wins over the node's own "totalParticles": with 50 on the node and 80 in
    // "settings" the system gets 80, though the preset was built for 50.
    if (s.readInt("totalParticles", total, 1, ParticleSystem::kMaxParticles)) settings.totalParticles = total;
    // The fields are read straight into the settings, so this relies on the reader leaving the
    // target alone when a field is absent; the preset's value then stays.
    for (const auto& number : kNumbers) s.readNumber(number.name, settings.*number.field, -limit, limit);
    for (const auto& point : kPoints) s.readPoint(point.name, settings.*point.field);
    for (const auto& color : kColors) {
        // Without this check an absent colour would be logged as a malformed one.
        if (!s.has(color.name)) continue;
        // Read into a temporary, so a malformed array leaves the preset's colour whole.
        float rgba[4];
        if (NodeDescription::numbersOf(s.json()[color.name], 4, 1.0, rgba))
            settings.*color.field = Color4F(rgba[0], rgba[1], rgba[2], rgba[3]);
        else
            s.error("\"%s\" must be [r, g, b, a], each from 0 to 1; ignored", color.name);
    }
    s.readBool("additive", settings.additive);
    s.readBool("autoRemoveOnFinish", settings.autoRemoveOnFinish);
    std::string text;
    // An absent field ends the test at the first condition; only a name that was given and is not
    // in the table is logged.
    if (s.readString("positionType", text) && !valueForName(kPositionTypes, text, settings.positionType))
        s.error("\"positionType\" must be free, relative or grouped, not \"%s\"; ignored", text.c_str());
    // An empty name is skipped and leaves the preset's texture path in place.
    if (s.readString("texture", text) && !text.empty()) {
        // The result is stored even when nothing is found, so a missing picture also clears a path
        // that came from the preset.
        settings.texturePath = AssetPathMemo::shared().find(text);
        if (settings.texturePath.empty())
            s.error("\"texture\" picture \"%s\" is missing; plain squares are drawn", text.c_str());
    }
}
}  // namespace

Node* ParticlesKind::create(const NodeDescription& d) const {
    // The count used when the node gives none. It is read before the preset because the presets
    // take it as their argument.
    int total = 100;
    d.readInt("totalParticles", total, 1, ParticleSystem::kMaxParticles);
    std::string preset;
    ParticleSettings settings;
    if (d.readString("preset", preset)) {
        if (preset == "flower") settings = ParticleFlower::settings(total);
        else if (preset == "explosion") settings = ParticleExplosion::settings(total);
        else d.error("unknown particle preset \"%s\"; the default settings are used", preset.c_str());
    }
    // Needed for the default settings, which have not seen the count. It must come before the
    // overrides, or it would undo a count given in "settings".
    settings.totalParticles = total;
    if (const Json::Value* overrides = settingsOf(d.json())) {
        // The inner object gets a description of its own, so the same readers work on it and its
        // messages carry the node's place followed by "settings".
        NodeDescription s(*overrides, d.place() + " settings", d.file(), d.parentSize());
        readOverrides(s, settings);
    } else if (d.has("settings")) {
        d.error("\"settings\" must be an object; the preset's settings are used");
    }
    // Checked after the overrides, because values that are acceptable one by one may not be so
    // together with the preset's.
    std::string problem = ParticleSystem::checkSettings(settings);
    if (!problem.empty()) {
        d.error("particle settings refused (%s); node skipped", problem.c_str());
        return nullptr;
    }
    return ParticleSystem::createWithSettings(settings);
}

bool ParticlesKind::matches(const Node* node) const { return dynamic_cast<const ParticleSystem*>(node) != nullptr; }

void ParticlesKind::apply(Node* node, const NodeDescription& d) const {
    bool active = true;
    // Only an explicit false stops the system; when the field is true or absent it stays as it was
    // created.
    if (d.readBool("active", active) && !active) static_cast<ParticleSystem*>(node)->stopSystem();
}

void ParticlesKind::listAssets(const Json::Value& json, std::vector<AssetReference>& out) const {
    // Only a texture named in "settings" is listed; a picture path that a preset brings along is
    // not.
    if (const Json::Value* settings = settingsOf(json)) addAsset(*settings, "texture", AssetReference::Type::Picture, out);
}

}  // namespace vesu
