#include "Classes/Page.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "Classes/SceneManager.h"
#include "Classes/TGaussianBlur.h"
#include "engine/actions/FadeIn.h"
#include "engine/base/Log.h"
#include "engine/gfx/Texture.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"

using vesu::Point;
using vesu::Size;

namespace {

// The page is drawn at a twentieth of the screen and shown back at slightly
// more than twenty times, so that the blurred edges fall outside the screen.
constexpr float kReduction = 0.05f;
constexpr float kEnlargement = 20.2f;
constexpr unsigned kWindow = 11;
constexpr float kFadeSeconds = 0.5f;

// Draws `layer` into `target` at a twentieth of its size around its centre,
// mirrored top to bottom, then sets its scale back to 1. The small copy's
// top-left corner goes on the whole pixel `corner` (texture pixels, y down):
// back-ends disagree about half-covered pixels, and a cut of whole pixels
// from a copy that starts on one has none.
void drawReducedMirrored(vesu::Node* layer, vesu::RenderTexture* target, Point corner) {
    const Point anchor = layer->getAnchorPoint();
    const Point position = layer->getPosition();
    const Size copy(layer->getContentSize().width * kReduction, layer->getContentSize().height * kReduction);
    layer->setAnchorPoint(Point(0.5f, 0.5f));
    layer->setPosition(corner.x + copy.width / 2, float(target->getPixelHeight()) - corner.y - copy.height / 2);
    layer->setScaleX(kReduction);
    layer->setScaleY(-kReduction);
    if (target->beginWithClear(vesu::Color4B(0, 0, 0, 0))) {
        target->visitNode(layer);
        target->end();
    }
    layer->setScale(1.0f);
    layer->setAnchorPoint(anchor);
    layer->setPosition(position);
}

}  // namespace

Page* Page::sharedInstance = nullptr;

Page* Page::getInstance() {
    if (!sharedInstance) sharedInstance = new Page();
    return sharedInstance;
}

Page::~Page() { vesu::releaseAndClear(filterSprite_); }

void Page::setFilterSprite(vesu::Sprite* sprite) { vesu::assignRetained(filterSprite_, sprite); }

void Page::addGaussianBlur(vesu::Node* layer) {
    if (!layer) {
        vesu::Log::error("BLUR: addGaussianBlur of a null layer ignored");
        return;
    }
    const Size screen = SceneManager::getInstance()->getScreenSize();
    const Point middle(screen.width / 2, screen.height / 2);
    const Size reduced(screen.width * kReduction, screen.height * kReduction);

    vesu::RenderTexture* whole = vesu::RenderTexture::create(screen.width, screen.height);
    if (!whole) return;
    whole->setPosition(middle);
    // Where the small copy lies in the middle, on whole pixels.
    const Point corner(std::ceil(middle.x - reduced.width / 2), std::ceil(middle.y - reduced.height / 2));
    drawReducedMirrored(layer, whole, corner);

    // The small copy, turned the right way up again: the small target's whole pixels of it.
    const vesu::Rect smallCopy(corner.x, corner.y, std::trunc(reduced.width), std::trunc(reduced.height));
    vesu::Sprite* copy = vesu::Sprite::createWithTexture(whole->getTexture(), smallCopy);
    copy->setFlipY(true);
    copy->setPosition(smallCopy.size.width / 2, smallCopy.size.height / 2);

    vesu::RenderTexture* small = vesu::RenderTexture::create(reduced.width, reduced.height);
    if (!small) return;
    if (!small->beginWithClear(vesu::Color4B(0, 0, 0, 0))) return;
    small->visitNode(copy);
    small->end();
    vesu::Image image = small->newImage();
    if (image.isEmpty()) return;

    TGaussianBlur<uint8_t>().Filter(image.getPixels(), nullptr, unsigned(image.getWidth()),
                                    unsigned(image.getHeight()), kWindow);

    vesu::Sprite* blurred = vesu::Sprite::createWithTexture(vesu::Texture::createWithImage(std::move(image)));
    setFilterSprite(blurred);
    blurred->setPosition(middle);
    // The fade starts from nothing: a fade-in goes from the current opacity.
    blurred->setOpacity(0);
    blurred->runAction(vesu::FadeIn::create(kFadeSeconds));
    layer->addChild(blurred, 1);
    blurred->setScale(kEnlargement);
}
