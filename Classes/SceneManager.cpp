/*
 * Creates the one manager on the first getInstance() call and maps page numbers to the separate
 * progress flags. init() runs a fixed chain: touch sparkle, page browser, stored settings, profile
 * photo, cover writer, frame hook, catalogue. Later steps use state left by earlier ones, so the
 * order matters. Display objects are held by counted references, which the setters swap and the
 * destructor releases.
 */
#include "Classes/SceneManager.h"

#include "Classes/CoverWriter.h"

#include "Classes/PageSelection.h"
#include "Classes/SoundManager.h"
#include "Classes/TouchEffect.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

using vesu::Director;
using vesu::Log;

namespace {

using PageGetter = bool (SceneManager::*)() const;
using PageSetter = void (SceneManager::*)(bool);

struct PageFlag {
    PageGetter get;
    PageSetter set;
};

// Entry i belongs to page i + 1, so the rows must stay in page order: page 5 is read through
// kPageFlags[4].
const PageFlag kPageFlags[17] = {
    {&SceneManager::getIsPage1Complete, &SceneManager::setIsPage1Complete},
    {&SceneManager::getIsPage2Complete, &SceneManager::setIsPage2Complete},
    {&SceneManager::getIsPage3Complete, &SceneManager::setIsPage3Complete},
    {&SceneManager::getIsPage4Complete, &SceneManager::setIsPage4Complete},
    {&SceneManager::getIsPage5Complete, &SceneManager::setIsPage5Complete},
    {&SceneManager::getIsPage6Complete, &SceneManager::setIsPage6Complete},
    {&SceneManager::getIsPage7Complete, &SceneManager::setIsPage7Complete},
    {&SceneManager::getIsPage8Complete, &SceneManager::setIsPage8Complete},
    {&SceneManager::getIsPage9Complete, &SceneManager::setIsPage9Complete},
    {&SceneManager::getIsPage10Complete, &SceneManager::setIsPage10Complete},
    {&SceneManager::getIsPage11Complete, &SceneManager::setIsPage11Complete},
    {&SceneManager::getIsPage12Complete, &SceneManager::setIsPage12Complete},
    {&SceneManager::getIsPage13Complete, &SceneManager::setIsPage13Complete},
    {&SceneManager::getIsPage14Complete, &SceneManager::setIsPage14Complete},
    {&SceneManager::getIsPage15Complete, &SceneManager::setIsPage15Complete},
    {&SceneManager::getIsPage16Complete, &SceneManager::setIsPage16Complete},
    {&SceneManager::getIsPage17Complete, &SceneManager::setIsPage17Complete},
};

}  // namespace

SceneManager* SceneManager::getInstance() {
    // init() runs inside the initialisation of this static, so code reached from init() must not
    // call getInstance(): re-entering it on the same thread is undefined behaviour.
    static SceneManager* manager = [] {
        auto* created = new SceneManager();
        created->init();
        return created;
    }();
    return manager;
}

// The scene starts as 0, which matches no SceneList name, until switchPage() sets a real one.
SceneManager::SceneManager()
    : currentScene_(static_cast<SceneList>(0)),
      applicationLanguage_(English),
      animationManager_(nullptr),
      isFirstTime_(true),
      sfxEnabled_(true),
      bgmEnabled_(true),
      voiceEnabled_(true),
      manualFlipPage_(true),
      readAlong_(true),
      connectionStatus_(NotTested),
      isSoundExist_(false),
      isPage1Complete_(true),
      isPage2Complete_(false), isPage3Complete_(false), isPage4Complete_(false), isPage5Complete_(false),
      isPage6Complete_(false), isPage7Complete_(false), isPage8Complete_(false), isPage9Complete_(false),
      isPage10Complete_(false), isPage11Complete_(false), isPage12Complete_(false), isPage13Complete_(false),
      isPage14Complete_(false), isPage15Complete_(false), isPage16Complete_(false), isPage17Complete_(false) {}

SceneManager::~SceneManager() {
    vesu::releaseAndClear(pageSelectionLayer_);
    vesu::releaseAndClear(touchEffect_);
    vesu::releaseAndClear(profilePic_);
    vesu::releaseAndClear(defaultPicture_);
}

bool SceneManager::init() {
    screenSize_ = Director::getInstance()->getWinSize();
    auto* sparkle = new TouchEffect();
    sparkle->initTouchEffect();
    sparkle->hideTouchEffect();
    setTouchEffect(sparkle);
    // The setter took its own reference, so the one from new is given up here.
    sparkle->release();
    loadPageSelection();
    setProfilePic(nullptr);
    setApplicationLanguage(English);
    setConnectionStatus(NotTested);
    // Sets photoStored_, which loadImage() reads to choose between the stored photo and the
    // default picture.
    loadAppData();
    loadImage();
    // Must exist before the hook and initDLC(), because collectCovers() and the cover download
    // handler both rely on it being there.
    coverWriter_ = std::make_unique<CoverWriter>();
    Director::getInstance()->addFrameHook("covers", [this] { collectCovers(); });
    initDLC();
    return true;
}

void SceneManager::setPageSelectionLayer(PageSelection* layer) { vesu::assignRetained(pageSelectionLayer_, layer); }

// The cast gives null when the scene file cannot be read or its root has another class;
// switchPage() copes with having no browser.
void SceneManager::loadPageSelection() {
    auto* browser = dynamic_cast<PageSelection*>(loadScene("PageSelection", PageSelectionLoader::loader(), /*inSafeArea=*/true));
    setPageSelectionLayer(browser);
    if (!browser) return;
    // loadScene() has just recorded this file's timeline player, and the next scene file loaded
    // replaces it, so it is handed over now.
    browser->setAnimationManager(getAnimationManager());
    browser->setVisible(false);
}

void SceneManager::setTouchEffect(TouchEffect* effect) { vesu::assignRetained(touchEffect_, effect); }

void SceneManager::setProfilePic(vesu::Sprite* sprite) { vesu::assignRetained(profilePic_, sprite); }

bool SceneManager::isPageComplete(int page) const {
    if (page < 1 || page > 17) return false;
    return (this->*kPageFlags[page - 1].get)();
}

void SceneManager::setPageComplete(int page, bool complete) {
    // Keeps the index within 0..16. The change stays in memory until saveAppData() runs.
    if (page < 1 || page > 17) return;
    (this->*kPageFlags[page - 1].set)(complete);
}

// Looks at the first count entries in turn: with {4, 7, 9} and count 2, the value 9 is not found.
// A null array or a count of zero gives false.
bool SceneManager::isTaken(int* array, int value, int count) {
    if (!array) return false;
    for (int i = 0; i < count; ++i)
        if (array[i] == value) return true;
    return false;
}

void SceneManager::quitEngine() { Director::getInstance()->end(); }

void SceneManager::initDLC() {
    // The cache is read first, so that the server's answer is applied to the stored catalogue.
    load();
    requestUpdate();
}
