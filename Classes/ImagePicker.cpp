#include "Classes/ImagePicker.h"

#include "Classes/ImagePickerDelegate.h"
#include "Classes/PhotoFrame.h"
#include "Classes/SceneManager.h"
#include "ZvNative/ImagePickerJNI.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/gfx/TextureCache.h"
#include "engine/scene/Sprite.h"

using vesu::Log;


ImagePicker* ImagePicker::sharedPicker = nullptr;
bool ImagePicker::working = false;
std::atomic<bool> ImagePicker::ready{false};

ImagePicker::~ImagePicker() { vesu::releaseAndClear(lastSprite_); }

bool ImagePicker::pickImage(vesu::Node* target, vesu::Point position, ImagePickerDelegate* delegate) {
    if (working) return false;
    if (!target) {
        Log::error("ImagePicker: a photo request without a frame to show it in; refused");
        return false;
    }
    // The picker of the last request is kept until here, so getLastSprite can still answer with
    // its photo; from now on it answers null until the new request loads one.
    if (sharedPicker) {
        if (sharedPicker->getParent()) sharedPicker->removeFromParentAndCleanup(true);
        vesu::releaseAndClear(sharedPicker);
    }
    ImagePicker* picker = vesu::createZeroed<ImagePicker>();
    picker->retain();
    sharedPicker = picker;
    picker->target_ = target;
    picker->position_ = position;
    picker->delegate_ = delegate;
    // Cleared before start() opens the host's picker: cleared later, a report that came at once
    // would be lost.
    ready = false;
    working = true;
    picker->schedule(&ImagePicker::finished, kPollSeconds);
    picker->start();
    target->addChild(picker);
    return true;
}

void ImagePicker::start() { openImageJNI(); }

void ImagePicker::setReady() { ready = true; }

void ImagePicker::finished(float) {
    // A flag set twice before this poll still gives one load.
    if (!ready.exchange(false)) return;
    unschedule(&ImagePicker::finished);
    vesu::Sprite* photo = loadPicture();
    if (!photo) {
        dismissed();
        return;
    }
    SceneManager* manager = SceneManager::getInstance();
    manager->setProfilePic(photo);  // releases the one before
    manager->saveImage();
    // Saved whole above; shown filling the frame and cut to it, as the page shows it after a restart.
    PhotoFrame::fill(photo);
    showPhoto(photo);
    vesu::assignRetained(lastSprite_, photo);
    working = false;
    dismissed();
    if (delegate_) delegate_->onImagePicked(true);
}

vesu::Sprite* ImagePicker::loadPicture() const {
    std::string path = getImagePathJNI();
    Log::info("ImagePicker: the host's picture is \"%s\"", path.c_str());
    // The host may have written a new picture under a name already cached.
    vesu::TextureCache::getInstance().reloadAllTextures();
    vesu::Sprite* photo = path.empty() ? nullptr : vesu::Sprite::create(path);
    if (!photo || !photo->getTexture()) {
        Log::error("ImagePicker: no picture can be made from \"%s\"; the photo stays as it was", path.c_str());
        return nullptr;
    }
    photo->setPosition(position_);
    return photo;
}

void ImagePicker::showPhoto(vesu::Sprite* photo) {
    if (!target_) return;
    // NOTE: this picker is one of the target's children; sharedPicker keeps it alive.
    if (target_->getChildrenCount() > 0) target_->removeAllChildrenWithCleanup(true);
    // target_ is still set although clearing the frame has just cleaned up this picker with
    // working still true: finished unscheduled the poll first, so cleanup does not take this for
    // an abandoned request and leaves the pointers alone.
    target_->addChild(photo);
}

void ImagePicker::dismissed() {
    if (!sharedPicker) return;
    sharedPicker->unschedule(&ImagePicker::finished);
    working = false;
    if (sharedPicker->delegate_) sharedPicker->delegate_->onImagePicked(false);
}

vesu::Sprite* ImagePicker::getLastSprite() { return sharedPicker ? sharedPicker->lastSprite_ : nullptr; }

void ImagePicker::cleanup() {
    // The frame (and the page with it) is leaving while the host's picker is
    // open: nobody can take the photo any more.
    if (this == sharedPicker && working && isScheduled(&ImagePicker::finished)) {
        Log::info("ImagePicker: the photo frame left the screen; the open photo request ends");
        working = false;
        // With both pointers null, a late dismissed() finds no delegate to tell.
        target_ = nullptr;
        delegate_ = nullptr;
    }
    vesu::Node::cleanup();
}
