/*
 * Shows the title card, counts frame time to kShowSeconds and then asks the scene manager once for
 * the next scene. The wait is used to decode that scene's pictures: scene() stores the target,
 * onEnter asks for the files, and update makes the switch. Touch handlers only pass touches to the
 * shared touch effect.
 */
#include "Classes/SplashScreen.h"

#include "Classes/SceneManager.h"
#include "Classes/SceneTable.h"
#include "Classes/TouchEffect.h"
#include "ZvNative/ZvNativeCalls.h"
#include "engine/base/Create.h"
#include "engine/gfx/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/ScenePictures.h"

vesu::Scene* SplashScreen::scene(SceneList next) {
    vesu::Scene* scene = vesu::Scene::create();
    SceneManager* manager = SceneManager::getInstance();
    if (vesu::Node* layer = manager->loadScene("SplashScreen", SplashScreenLoader::loader())) {
        // The target is set before the layer joins the scene, because onEnter reads nextScene to
        // choose the pictures.
        if (auto* splash = dynamic_cast<SplashScreen*>(layer)) splash->setNextScene(next);
        scene->addChild(layer);
    }
    return scene;
}

SplashScreen* SplashScreen::create() { return vesu::createZeroed<SplashScreen>(); }

const vesu::SceneClass<SplashScreen>& SplashScreen::sceneClass() {
    static const auto table = vesu::SceneClass<SplashScreen>("SplashScreen")
                                  .member("title", &SplashScreen::title)
                                  .member("titleInd", &SplashScreen::titleInd);
    return table;
}

void SplashScreen::onLoaded(vesu::Node*) {
    const bool indonesian = SceneManager::getInstance()->getApplicationLanguage() == Indonesian;
    // Exactly one of the two bound titles stays visible; a title the file did not bind is skipped.
    if (title) title->setVisible(!indonesian);
    if (titleInd) titleInd->setVisible(indonesian);
}

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    switched = false;
    ZvNativeCalls::closeLoadingDialog();
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void SplashScreen::onEnter() {
    Layer::onEnter();
    // The card itself and the page browser (built with it) stay asked for.
    std::vector<std::string> names = {"SplashScreen", "PageSelection"};
    // find gives null for a scene that is not built, and then only the two fixed names are asked
    // for.
    if (const SceneEntry* entry = SceneTable::find(nextScene)) names.emplace_back(entry->file);
    vesu::ScenePictures::readAhead(vesu::TextureCache::getInstance(), names);
}

void SplashScreen::update(float dt) {
    if (switched) return;
    elapsed += dt;
    if (elapsed >= kShowSeconds) {
        // Set before the switch, so frames that still arrive during the fade do not ask for it
        // again; getUpdateRest then reports kUntilInput.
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
