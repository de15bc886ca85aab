#include "engine/scenefile/kinds/SpriteKind.h"

#include "engine/gfx/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/NodeDescription.h"

namespace vesu {

Node* SpriteKind::create(const NodeDescription&) const { return Sprite::create(); }
bool SpriteKind::matches(const Node* node) const { return dynamic_cast<const Sprite*>(node) != nullptr; }

void SpriteKind::apply(Node* node, const NodeDescription& d) const {
    auto* sprite = static_cast<Sprite*>(node);
    std::string picture;
    if (d.readString("picture", picture) && !picture.empty()) {
        Texture* texture = TextureCache::getInstance().addImage(FileUtils::getInstance().fullPathForFilename(picture));
        if (texture)
            sprite->setTexture(texture);
        else
            d.error("picture \"%s\" did not load; the sprite shows nothing", picture.c_str());
    }
    Rect rect;
    if (d.readRect("rect", rect)) sprite->setTextureRect(rect);
}

void SpriteKind::listAssets(const Json::Value& json, std::vector<AssetReference>& out) const {
    addAsset(json, "picture", AssetReference::Type::Picture, out);
}

}  // namespace vesu
