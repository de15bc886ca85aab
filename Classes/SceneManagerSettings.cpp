// SceneManager: the stored settings and the profile photo.
#include <cstdio>
#include <string>

#include "Classes/DedicationPage.h"
#include "Classes/FileOperation.h"
#include "Classes/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"

using vesu::Log;
using vesu::SettingsStore;

namespace {

constexpr const char* kPhotoFile = "/profile_pic.png";
constexpr const char* kDefaultPicture = "ccbResources/UI/pic_default.png";

// Page 5 is stored under "page5". Loading and saving share these keys, so changing the format
// would lose readers' progress.
std::string pageKey(int page) { return "page" + std::to_string(page); }

}  // namespace

// Fills the settings from the store, with defaults suited to a first start. It must run before
// loadImage(), which depends on photoStored_.
int SceneManager::loadAppData() {
    SettingsStore& store = SettingsStore::getInstance();
    setUserName(store.getString("username", ""));
    setBirthday(store.getString("birthday", ""));
    // Page 1 is always open: its stored value is written by saveAppData() but not read back, and
    // the loop starts at page 2.
    setIsPage1Complete(true);
    for (int page = 2; page <= 17; ++page) setPageComplete(page, store.getBool(pageKey(page), false));
    setIsFirstTime(store.getBool("FirstTime", true));
    setIsSoundExist(store.getBool("sound", false));
    photoStored_ = store.getBool("image", false);
    // true stands for English, so a first start is in English.
    setApplicationLanguage(store.getBool("language", true) ? English : Indonesian);
    setSFXEnabled(store.getBool("SFXEnabled", true));
    setBGMEnabled(store.getBool("BGMEnabled", true));
    setVoiceEnabled(store.getBool("VoiceEnabled", true));
    setManualFlipPage(store.getBool("ManualFlipPage", true));
    setReadAlong(store.getBool("ReadAlong", true));
    Log::info("loaded m_userName = %s", getUserName().c_str());
    return 0;
}

// Writes the same keys that loadAppData() reads, so a new setting has to be added to both.
// switchPage() calls this on every scene change.
int SceneManager::saveAppData() {
    Log::info("save name cooy");
    Log::info("saved m_userName = %s", getUserName().c_str());
    SettingsStore& store = SettingsStore::getInstance();
    store.setString("username", getUserName());
    store.setString("birthday", getBirthday());
    for (int page = 1; page <= 17; ++page) store.setBool(pageKey(page), isPageComplete(page));
    store.setBool("FirstTime", getIsFirstTime());
    store.setBool("sound", getIsSoundExist());
    store.setBool("image", photoStored_);
    store.setBool("language", getApplicationLanguage() == English);
    store.setBool("SFXEnabled", getSFXEnabled());
    store.setBool("BGMEnabled", getBGMEnabled());
    store.setBool("VoiceEnabled", getVoiceEnabled());
    store.setBool("ManualFlipPage", getManualFlipPage());
    store.setBool("ReadAlong", getReadAlong());
    // One flush after the last key covers the whole set.
    store.flush();
    return 0;
}

int SceneManager::loadImage() {
    std::string path = FileOperation::getFilePath() + kPhotoFile;
    vesu::Sprite* defaultPicture = vesu::Sprite::create(kDefaultPicture);
    // Falls back to a blank sprite, so the lines below have an object to work on.
    if (!defaultPicture) defaultPicture = vesu::Sprite::create();
    defaultPicture->setScale(1.2f);
    // The manager keeps its own reference to the default picture, so that deleteImage() can bring
    // it back after another photo has been shown.
    vesu::assignRetained(defaultPicture_, defaultPicture);
    if (photoStored_) {
        // A lost photo file shows nothing rather than the default picture.
        bool exists = vesu::FileUtils::getInstance().isFileExist(path);
        setProfilePic(exists ? vesu::Sprite::create(path) : vesu::Sprite::create());
    } else {
        // Both fields now point to the same sprite, each with its own reference.
        setProfilePic(defaultPicture_);
    }
    return 0;
}

// Draws the profile sprite into an off-screen picture of its content size and writes that to the
// photo file. Every path returns 0, so a failure shows only in the log.
int SceneManager::saveImage() {
    vesu::Sprite* photo = getProfilePic();
    if (!photo) {
        Log::error("saveImage: no profile picture to save");
        return 0;
    }
    vesu::Size size = photo->getContentSize();
    vesu::RenderTexture* canvas = vesu::RenderTexture::create(size.width, size.height);
    if (!canvas) {
        Log::error("saveImage: cannot make a %d x %d picture; the stored photo is unchanged",
                   static_cast<int>(size.width), static_cast<int>(size.height));
        return 0;
    }
    // The canvas starts at the origin. Anchored at its centre there, a 200 x 100 sprite would
    // reach from -100 to 100 and from -50 to 50, leaving three quarters of it outside the picture.
    photo->setAnchorPoint(vesu::Point(0, 0));
    canvas->begin();
    canvas->visitNode(photo);
    canvas->end();
    // Sets the centre anchor as a fixed value; the earlier anchor is not remembered.
    photo->setAnchorPoint(vesu::Point(0.5f, 0.5f));

    // The picture is written whole and atomically; only a photo that is really
    // on disk is marked as stored, so a failed save never leaves the next start
    // with no photo.
    std::string path = FileOperation::getFilePath() + kPhotoFile;
    if (!canvas->saveToFile(path)) {
        Log::error("saveImage: could not write %s; the stored photo is unchanged", path.c_str());
        return 0;
    }
    // The path is the same for every photo, so a texture cached under it would keep showing the
    // previous one.
    vesu::TextureCache::getInstance().removeTextureForKey(path);
    photoStored_ = true;
    saveAppData();
    return 0;
}

// Goes back to the default picture. The photo file itself stays on disk; clearing the stored flag
// is what makes the next loadImage() ignore it.
int SceneManager::deleteImage() {
    photoStored_ = false;
    saveAppData();
    // The old sprite is dealt with before setProfilePic() below, which gives up the manager's
    // reference and may destroy it.
    if (vesu::Sprite* photo = getProfilePic()) {
        if (photo->getTexture()) vesu::TextureCache::getInstance().removeTexture(photo->getTexture());
        photo->removeFromParentAndCleanup(true);
    }
    setProfilePic(defaultPicture_);
    // The dedication page may not be on screen, in which case only the manager's own picture
    // changes.
    DedicationPage* page = DedicationPage::getShown();
    vesu::Node* holder = page ? page->getPhoto() : nullptr;
    if (holder && defaultPicture_) {
        // A node can have one parent at a time, so it is detached before it is added. The
        // reference in defaultPicture_ keeps it alive in between.
        if (defaultPicture_->getParent()) defaultPicture_->removeFromParentAndCleanup(true);
        holder->addChild(defaultPicture_);
    }
    return 0;
}
