/*
 * Makes image menu items and gives them their state pictures, enabled flag and actions. A picture
 * that is absent or does not load leaves that state's image as it was. Selector names are not
 * turned into callables here: apply hands them to the file being read, with the item they belong
 * to and the place for messages.
 */
#include "engine/scenefile/kinds/MenuItemImageKind.h"

#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/NodeDescription.h"
#include "engine/scenefile/SceneFileRead.h"

namespace vesu {

namespace {
// The picture of one state, or null when the field is absent or does not load (logged).
Sprite* statePicture(const NodeDescription& d, const char* key) {
    // Filled because readPicture asks for it; only the texture is used here.
    std::string picture;
    Texture* texture = d.readPicture(key, picture);
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}
}  // namespace

Node* MenuItemImageKind::create(const NodeDescription&) const { return MenuItemImage::create(); }
bool MenuItemImageKind::matches(const Node* node) const {
    return dynamic_cast<const MenuItemImage*>(node) != nullptr;
}

void MenuItemImageKind::apply(Node* node, const NodeDescription& d) const {
    auto* item = static_cast<MenuItemImage*>(node);
    if (Sprite* normal = statePicture(d, "normal")) item->setNormalImage(normal);
    if (Sprite* selected = statePicture(d, "selected")) item->setSelectedImage(selected);
    if (Sprite* disabled = statePicture(d, "disabled")) item->setDisabledImage(disabled);
    bool enabled = true;
    if (d.readBool("enabled", enabled)) item->setEnabled(enabled);
    std::string selector;
    // The flag passed on tells a plain selector (false) from a control selector (true). An item
    // may give both, and both are then handed over, the plain one first.
    if (d.readString("selector", selector) && !selector.empty())
        d.file().addMenuSelector(item, selector, false, d.place());
    // The string may still hold the plain selector, so the result of readString must be tested
    // before it is used.
    if (d.readString("controlSelector", selector) && !selector.empty())
        d.file().addMenuSelector(item, selector, true, d.place());
}

void MenuItemImageKind::listAssets(const Json::Value& json, std::vector<AssetReference>& out) const {
    addAsset(json, "normal", AssetReference::Type::Picture, out);
    addAsset(json, "selected", AssetReference::Type::Picture, out);
    addAsset(json, "disabled", AssetReference::Type::Picture, out);
}

}  // namespace vesu
