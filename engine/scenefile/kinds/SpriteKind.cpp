/*
 * Creates an empty Sprite, recognises one by its dynamic type, and fills in its texture and
 * rectangle from the description.
 */
#include "engine/scenefile/kinds/SpriteKind.h"

#include "engine/scene/Sprite.h"
#include "engine/scenefile/NodeDescription.h"

namespace vesu {

Node* SpriteKind::create(const NodeDescription&) const { return Sprite::create(); }
bool SpriteKind::matches(const Node* node) const { return dynamic_cast<const Sprite*>(node) != nullptr; }

void SpriteKind::apply(Node* node, const NodeDescription& d) const {
    auto* sprite = static_cast<Sprite*>(node);
    std::string picture;
    if (Texture* texture = d.readPicture("picture", picture)) sprite->setTexture(texture);
    Rect rect;
    // Set after the texture, so a rectangle given in the file has the last word over whatever
    // setTexture left.
    if (d.readRect("rect", rect)) sprite->setTextureRect(rect);
}

void SpriteKind::listAssets(const Json::Value& json, std::vector<AssetReference>& out) const {
    addAsset(json, "picture", AssetReference::Type::Picture, out);
}

}  // namespace vesu
