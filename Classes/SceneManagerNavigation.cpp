// SceneManager: loading scene files and every scene change.
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "Classes/PageProfile.h"
#include "Classes/PageSelection.h"
#include "Classes/SafeArea.h"
#include "Classes/SceneTable.h"
#include "Classes/TouchEffect.h"
#include "ZvNative/ZvAnalytic.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleFlower.h"
#include "engine/render/TransitionFactory.h"
#include "engine/scene/Scene.h"
#include "engine/gfx/TextureCache.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/ScenePictures.h"
#include "engine/scenefile/SceneReader.h"

using vesu::Director;
using vesu::Log;

vesu::Node* SceneManager::loadScene(const char* name, vesu::NodeLoader* loader, bool inSafeArea) {
    vesu::NodeLoaderLibrary* library = vesu::NodeLoaderLibrary::create();
    library->registerLoader(name, loader);
    vesu::SceneReader* reader = vesu::SceneReader::create(library);
    if (inSafeArea) reader->setPlacement([name](vesu::Node* root) { SafeArea::placeOnScreen(root, name); });
    vesu::Node* root = reader->readNodeGraphFromFile(name);
    setAnimationManager(reader->getTimelinePlayer());
    return root;
}

// The strip shows the target's thumbnail at x = 0: each thumbnail is 600
// wide and each page number 300; Page9b shares Page9's place and Page13b
// Page13's, the cover lands at +1200 and the dedication page at +600.
void SceneManager::placeBrowserStrips(PageSelection* browser, SceneList scene) {
    // The base grows by one after each "b" page, which cancels the extra number that page takes
    // up. Page9 is 11 and gives (3 - 11) * 600 = -4800; Page9b is 12 and gives (4 - 12) * 600 =
    // -4800 too. Page10 is 13 and moves on to -5400.
    const int target = static_cast<int>(scene);
    const int base = target <= 11 ? 3 : (target >= 17 ? 5 : 4);
    if (vesu::Node* strip = browser->getLayerNode()) strip->setPosition(float((base - target) * 600), 0);
    if (vesu::Node* numbers = browser->getPageNumberNode()) numbers->setPosition(float((base - target) * 300), 0);
}

// The pages a reader may turn to from `scene` have their pictures decoded
// ahead on the texture cache's worker; the pictures asked ahead for pages
// farther away are let go.
void SceneManager::readNeighboursAhead(SceneList scene) {
    using S = SceneList;
    std::vector<SceneList> near = {scene};
    const PageProfile& row = PageProfile::of(scene);
    if (*row.className != '\0') near.insert(near.end(), {row.back, row.next});
    // The scenes that are not story pages, by their buttons.
    if (scene == S::MainMenu) near.push_back(S::Page0);
    if (scene == S::Page0) near.insert(near.end(), {S::MainMenu, S::Page1});
    // The shelf's double-size wall is decoded at half size (Library::declarePictureScales),
    // which makes it cheap enough to read ahead.
    if (scene == S::PageMoral) near.insert(near.end(), {S::Page17, S::Library});
    if (scene == S::Library) near.insert(near.end(), {S::MainMenu, S::PageParent});
    if (scene == S::PageParent) near.insert(near.end(), {S::MainMenu, S::Credit});
    if (scene == S::Credit) near.push_back(S::PageParent);
    std::vector<std::string> names;
    for (SceneList page : near)
        if (const SceneEntry* entry = SceneTable::find(page)) names.emplace_back(entry->file);
    vesu::ScenePictures::readAhead(vesu::TextureCache::getInstance(), names);
}

// Once the switch is over (no scene waiting, no transition running) the
// scene left is gone: the pictures only the cache still holds and not read
// ahead for the new scene's neighbours are let go, so memory does not grow
// with the pages read. Checked at the start of each frame until then.
void SceneManager::releasePicturesLeftBehind() {
    static const char* const kHook = "pictures left behind";
    Director::getInstance()->addFrameHook(kHook, [] {
        Director* director = Director::getInstance();
        vesu::Scene* running = director->getRunningScene();
        if (director->getNextScene() || (running && running->isTransition())) return;
        vesu::TextureCache::getInstance().removeTexturesLeftBehind();
        director->removeFrameHook(kHook);
    });
}

void SceneManager::switchPage(SceneList scene, TransitionList transition, bool backwards) {
    const SceneEntry* entry = SceneTable::find(scene);
    if (!entry) {
        Log::error("switchPage: scene %d has no scene class yet; staying on the current scene",
                   static_cast<int>(scene));
        return;
    }
    if (static_cast<int>(transition) < 0 || static_cast<int>(transition) > static_cast<int>(TransitionList::None)) {
        Log::error("switchPage: transition %d is unknown; staying on the current scene",
                   static_cast<int>(transition));
        return;
    }
    vesu::Scene* next = vesu::Scene::create();
    PageSelection* browser = getPageSelectionLayer();
    if (browser) browser->removeFromParentAndCleanup(true);
    TouchEffect* sparkle = getTouchEffect();
    if (sparkle && sparkle->getEmitter()) sparkle->getEmitter()->removeFromParentAndCleanup(true);

    SoundManager::getInstance()->stopVoice();
    SoundManager::getInstance()->removeOnCompletionCallback();

    vesu::Node* root = loadScene(entry->file, entry->makeLoader(), /*inSafeArea=*/true);
    if (entry->giveTimelinePlayer) entry->giveTimelinePlayer(getAnimationManager());
    if (scene == SceneList::PageParent && getCurrentScene() == SceneList::MainMenu) ZvAnalytic::logEvent("Access Parent Page");
    if (root) next->addChild(root, 0, 0);
    setCurrentScene(scene);

    if (browser) {
        placeBrowserStrips(browser, scene);
        next->addChild(browser, 2);
    }
    if (sparkle) {
        sparkle->initTouchEffect();
        sparkle->hideTouchEffect();
        if (sparkle->getEmitter()) next->addChild(sparkle->getEmitter(), 2);
    }
    saveAppData();
    if (browser) {
        browser->loadSceneLock();
        browser->setVisible(false);
    }
    Director::getInstance()->setDepthTest(true);

    vesu::Scene* shown =
        vesu::TransitionFactory::create(static_cast<vesu::TransitionKind>(transition), next, backwards);
    Director::getInstance()->replaceScene(shown);
    readNeighboursAhead(scene);
    releasePicturesLeftBehind();
    Log::info("SCENE: switched to %s", SceneTable::nameOf(scene));
}
