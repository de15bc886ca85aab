#pragma once

#include "engine/scene/Layer.h"
#include "engine/scenefile/SceneClass.h"
#include "engine/scenefile/SceneOwner.h"

namespace vesu {
class Sprite;
}

// The credits: links to the maker's web site and page of books (pictures
// tested by their bounding boxes; where they overlap the web site wins), the
// maker's social pages, and on to the parents' page. Links open through the
// host. Engine thread only.
class Credit : public vesu::Layer, public vesu::SceneOwner {
public:
    // Autoreleased; null when init fails.
    static Credit* create();
    static const vesu::SceneClass<Credit>& sceneClass();
    const vesu::SceneClassBase& ownerTable() const override { return sceneClass(); }
    Credit() = default;
    bool init() override;

    void pressedNext();
    void pressedFacebook();
    void pressedTwitter();

    void onTouchesBegan(const vesu::TouchSet& touches) override;
    void onTouchesMoved(const vesu::TouchSet& touches) override;
    void onTouchesEnded(const vesu::TouchSet& touches) override;

private:
    vesu::Sprite* kavroHomeButton = nullptr;
    vesu::Sprite* vesuHomeButton = nullptr;
};
