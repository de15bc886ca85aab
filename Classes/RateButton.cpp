/*
 * Gives a rate button the pictures of one language, both looks cut from the same texture.
 */
#include "Classes/RateButton.h"

#include "engine/base/Rect.h"
#include "engine/gfx/TextureCache.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

void RateButton::showInLanguage(vesu::MenuItemImage* button, bool indonesian) {
    if (!button) return;
    static const vesu::Rect kRegion(0, 0, 318, 74);
    vesu::Texture* picture = vesu::TextureCache::getInstance().addImage(
        indonesian ? "ccbResources/UI/rate_button_ina.png" : "ccbResources/UI/rate_button_eng.png");
    // Each look gets a sprite of its own, so the normal and selected images can be set
    // independently.
    button->setNormalImage(vesu::Sprite::createWithTexture(picture, kRegion));
    button->setSelectedImage(vesu::Sprite::createWithTexture(picture, kRegion));
}
