#include "Classes/SplashScreen.h"

#include "Classes/SceneManager.h"
#include "Classes/TouchEffect.h"
#include "ZvNative/ZvNativeCalls.h"
#include "engine/base/Create.h"
#include "engine/gfx/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/ScenePictures.h"
#include "engine/scenefile/SceneReader.h"

namespace {

// The scene manager is made once the card's half-second intro has played: the
// card's first frame does not wait for the page browser the manager reads, and
// the intro does not stutter while it does. Its pictures decode meanwhile on
// the texture cache's worker, so making it later costs less.
constexpr float kManagerAfterSeconds = 0.6f;

}  // namespace

vesu::Scene* SplashScreen::scene(SceneList next) {
    vesu::Scene* scene = vesu::Scene::create();
    vesu::NodeLoaderLibrary* library = vesu::NodeLoaderLibrary::create();
    library->registerLoader("SplashScreen", SplashScreenLoader::loader());
    if (vesu::Node* layer = vesu::SceneReader::create(library)->readNodeGraphFromFile("SplashScreen")) {
        if (auto* splash = dynamic_cast<SplashScreen*>(layer)) splash->setNextScene(next);
        scene->addChild(layer);
    }
    vesu::ScenePictures::readAhead(vesu::TextureCache::getInstance(), {"PageSelection"});
    return scene;
}

SplashScreen* SplashScreen::create() { return vesu::createZeroed<SplashScreen>(); }

const vesu::SceneClass<SplashScreen>& SplashScreen::sceneClass() {
    static const vesu::SceneClass<SplashScreen> table("SplashScreen");
    return table;
}

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    switched = false;
    ZvNativeCalls::closeLoadingDialog();
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void SplashScreen::update(float dt) {
    if (switched) return;
    elapsed += dt;
    if (elapsed >= kManagerAfterSeconds) SceneManager::getInstance();  // made by the first call
    if (elapsed >= kShowSeconds) {
        switched = true;
        elapsed = 0;
        SceneManager::getInstance()->switchPage(nextScene, TransitionList::Fade, false);
    }
}

void SplashScreen::onTouchesBegan(const vesu::TouchSet& touches) {
    SceneManager::getInstance()->getTouchEffect()->showAtTouch(touches);
}

void SplashScreen::onTouchesMoved(const vesu::TouchSet& touches) {
    SceneManager::getInstance()->getTouchEffect()->showAtTouch(touches);
}

void SplashScreen::onTouchesEnded(const vesu::TouchSet& touches) {
    SceneManager::getInstance()->getTouchEffect()->hideForTouch(touches);
}
