/*
 * Builds an interactive scene from generated shapes and labels, and answers touches and keys. The
 * fixed parts are laid out once, in init(), from the director's sizes, so the design resolution
 * has to be set before the layer is made. A touch going down leaves a star and a burst, and a drag
 * leaves further stars, with lastStarAt_ carrying the place of the last one from event to event.
 * The star counter picks colour, drift, spin and burst seed, so these repeat for the same input,
 * and it feeds the status line along with the key counters.
 */
#include "desktop/demo/DemoLayer.h"

#include <cstdio>

#include "desktop/demo/DemoArt.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleExplosion.h"
#include "engine/particles/ParticleFlower.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

namespace vesu::desktop {

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
constexpr float kStarSeconds = 1.2f;
constexpr float kTrailSpacing = 28.0f;  // design units
constexpr int kPetals = 120;
constexpr int kBurstParticles = 70;
constexpr int kStarColourCount = 5;
const Color3B kStarColours[kStarColourCount] = {
    {255, 236, 120}, {255, 150, 190}, {150, 230, 255}, {190, 255, 150}, {255, 190, 110}};

// Where the visible part of the design area starts and how big it is
// (the no-border policy may crop the design area's edges).
Rect visibleArea() {
    Director* director = Director::getInstance();
    Point origin = director->getVisibleOrigin();
    Size size = director->getVisibleSize();
    return Rect(origin.x, origin.y, size.width, size.height);
}

// The second move undoes the first, so a repeated run ends each round where it began and does not
// wander. One round takes twice `seconds`: the sun's 4 s each way make 8 s.
ActionInterval* bobbing(float seconds, const Point& offset) {
    return Sequence::create({EaseSineInOut::create(MoveBy::create(seconds, offset)),
                             EaseSineInOut::create(MoveBy::create(seconds, offset * -1.0f))});
}

}  // namespace

Scene* DemoLayer::scene() {
    Scene* scene = Scene::create();
    DemoLayer* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

DemoLayer* DemoLayer::create() { return createZeroed<DemoLayer>(); }

// Only a failing base class makes this fail. The helpers skip a picture or label they could not
// create, so the layer may come up with parts missing.
bool DemoLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    addBackground();
    addSun();
    addTitle();
    addStatusLine();
    return true;
}

void DemoLayer::addBackground() {
    Size size = Director::getInstance()->getWinSize();
    if (LayerColor* sky = LayerColor::create(Color4B(92, 164, 232, 255))) addChild(sky, -10);
    // The hill takes 16% of the height: with 768 units that is about 123.
    if (LayerColor* hill = LayerColor::create(Color4B(88, 170, 96, 255), size.width, size.height * 0.16f))
        addChild(hill, -5);
}

void DemoLayer::addSun() {
    Rect area = visibleArea();
    Sprite* sun = Sprite::createWithTexture(DemoArt::discTexture());
    Sprite* rays = Sprite::createWithTexture(DemoArt::starTexture());
    if (!sun || !rays) return;
    sun->setColor(Color3B(255, 214, 64));
    sun->setAnchorPoint(Point(0.5f, 0.5f));
    // The start at 20% of the visible width and the move of 60% go together: in an area 1000 units
    // wide that begins at 0, the sun travels from 200 to 800 and back, within the edges.
    sun->setPosition(area.origin.x + area.size.width * 0.2f, area.origin.y + area.size.height * 0.62f);
    addChild(sun, -1);
    sun->runAction(RepeatForever::create(bobbing(4.0f, Point(area.size.width * 0.6f, 0))));

    rays->setColor(Color3B(255, 160, 40));
    rays->setAnchorPoint(Point(0.5f, 0.5f));
    // The rays are a child of the sun, so they travel with it and their position counts in the
    // sun's own space; half its content size is its centre.
    rays->setPosition(sun->getContentSize().width / 2, sun->getContentSize().height / 2);
    rays->setScale(2.2f);
    sun->addChild(rays, -1);
    rays->runAction(RepeatForever::create(RotateBy::create(6.0f, 360.0f)));

    // Petals stay where they were let go, so the rolling sun leaves a trail.
    if (ParticleFlower* petals = ParticleFlower::create(kPetals)) {
        petals->setTexture(DemoArt::discTexture());
        petals->setRandomSeed(1);
        petals->setBlendAdditive(false);  // added onto a bright sky, every colour would turn white
        petals->setPosition(rays->getPosition());
        sun->addChild(petals, -2);
    }
}

void DemoLayer::addTitle() {
    Rect area = visibleArea();
    float centreX = area.origin.x + area.size.width / 2;
    if (Label* title = Label::create("vesutarvok", kFont, 96)) {
        title->setAnchorPoint(Point(0.5f, 0.5f));
        title->setPosition(centreX, area.origin.y + area.size.height * 0.36f);
        addChild(title, 1);
        title->runAction(RepeatForever::create(bobbing(1.5f, Point(0, 14))));
    }
    // The two escaped bytes are the UTF-8 form of a middle dot. A space has to follow them, since
    // a hex digit right after \xB7 would be read as part of the escape.
    if (Label* hint = Label::create("Touch or drag to scatter stars  \xC2\xB7  Escape: back  \xC2\xB7  F1: menu", kFont,
                                    30)) {
        hint->setAnchorPoint(Point(0.5f, 0.5f));
        hint->setPosition(centreX, area.origin.y + area.size.height * 0.25f);
        hint->setColor(Color3B(30, 60, 40));
        addChild(hint, 1);
    }
}

void DemoLayer::addStatusLine() {
    Rect area = visibleArea();
    status_ = Label::create("", kFont, 24);
    // The field then stays null, and showStatus() does nothing for the rest of the layer's life.
    if (!status_) return;
    status_->setAnchorPoint(Point(0, 0));
    status_->setPosition(area.origin.x + 16, area.origin.y + 12);
    status_->setColor(Color3B(20, 40, 30));
    addChild(status_, 2);
    showStatus("ready");
}

void DemoLayer::onTouchesBegan(const TouchSet& touches) {
    for (Touch* touch : touches) {
        Point at = convertTouchToNodeSpace(touch);
        // Remembered per touch id, so fingers that are down together each measure their own trail.
        lastStarAt_[touch->getId()] = at;
        spawnStar(at);
        spawnBurst(at);
    }
}

void DemoLayer::onTouchesMoved(const TouchSet& touches) {
    // One star per stretch of drag, so a trail is even at any speed.
    for (Touch* touch : touches) {
        Point at = convertTouchToNodeSpace(touch);
        auto last = lastStarAt_.find(touch->getId());
        // The distance is taken from the last star, not from the last event, so slow moves add up:
        // events 10, 20 and 30 units away from it give a star at the third, as 30 is not below 28.
        // A touch with no entry gets its star at once.
        if (last != lastStarAt_.end() && at.distance(last->second) < kTrailSpacing) continue;
        lastStarAt_[touch->getId()] = at;
        spawnStar(at);
    }
}

void DemoLayer::onTouchesEnded(const TouchSet& touches) {
    // Keeps the map to the touches that are down. Erasing an id that has no entry does nothing.
    for (Touch* touch : touches) lastStarAt_.erase(touch->getId());
}

void DemoLayer::keyBackClicked() {
    ++backPresses_;
    showStatus("back");
}

void DemoLayer::keyMenuClicked() {
    ++menuPresses_;
    showStatus("menu");
}

void DemoLayer::spawnStar(const Point& at) {
    Sprite* star = Sprite::createWithTexture(DemoArt::starTexture());
    if (!star) return;
    // Counted only once the sprite exists, so a failed star uses up no number. Star 7 takes colour
    // 7 % 5 = 2.
    int index = starsSpawned_++;
    star->setColor(kStarColours[index % kStarColourCount]);
    star->setAnchorPoint(Point(0.5f, 0.5f));
    star->setPosition(at);
    star->setScale(0.35f);
    addChild(star, 3);
    // A fixed pattern of drifts instead of random ones keeps scripted runs identical.
    Point drift(float((index * 37) % 121 - 60), float(70 + (index * 53) % 60));
    // The drift lies within -60..60 across and 70..129 up: star 1 gets 37 - 60 = -23 and 70 + 53 =
    // 123. The four changes run together for 1.2 s while even and odd stars spin opposite ways.
    // RemoveSelf has to come after them in the sequence; without it the faded sprites would pile
    // up as children.
    star->runAction(Sequence::create({Spawn::create({ScaleTo::create(kStarSeconds, 0.9f),
                                                     FadeOut::create(kStarSeconds),
                                                     MoveBy::create(kStarSeconds, drift),
                                                     RotateBy::create(kStarSeconds, index % 2 ? 200.0f : -200.0f)}),
                                      RemoveSelf::create()}));
    showStatus("star");
}

void DemoLayer::spawnBurst(const Point& at) {
    ParticleExplosion* burst = ParticleExplosion::create(kBurstParticles);
    if (!burst) return;
    burst->setTexture(DemoArt::discTexture());
    // onTouchesBegan() spawns the star first, so the counter has already moved on: the first touch
    // seeds with 1, and a later one with a higher number.
    burst->setRandomSeed(uint32_t(starsSpawned_));
    burst->setBlendAdditive(false);
    burst->setPosition(at);
    addChild(burst, 2);  // it removes itself when its last particle is gone
}

void DemoLayer::showStatus(const char* what) {
    if (!status_) return;
    char line[160];
    // snprintf cuts a line that is too long to the buffer and still ends it with a null.
    std::snprintf(line, sizeof line, "last: %s    stars: %d    back: %d    menu: %d", what, starsSpawned_,
                  backPresses_, menuPresses_);
    status_->setString(line);
}

}  // namespace vesu::desktop
