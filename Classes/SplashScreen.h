#pragma once

#include "Classes/SceneManager.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/SceneClass.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/SceneOwner.h"

namespace vesu {
class Scene;
}

// The title card shown for three seconds at start, then the cover (or the
// scene the launch asked for). Touches only show the sparkle; they do not
// shorten the wait.
class SplashScreen : public vesu::Layer, public vesu::SceneOwner {
public:
    static constexpr float kShowSeconds = 3.0f;

    // A new scene holding the splash layer loaded from its scene file, which
    // hands over to `next` after its three seconds.
    static vesu::Scene* scene(SceneList next = SceneList::MainMenu);
    static SplashScreen* create();
    // The splash card binds its two titles, English and Indonesian.
    static const vesu::SceneClass<SplashScreen>& sceneClass();
    const vesu::SceneClassBase& ownerTable() const override { return sceneClass(); }
    bool init() override;
    // Asks for the pictures of the scene it hands over to, so they are decoded
    // on the texture cache's workers during the card's three seconds and the
    // frame of the hand-over only builds the scene.
    void onEnter() override;

    void update(float dt) override;
    // The rest of the three seconds, then nothing.
    [[nodiscard]] float getUpdateRest() const override {
        return switched ? vesu::Scheduler::kUntilInput : kShowSeconds - elapsed;
    }
    void onTouchesBegan(const vesu::TouchSet& touches) override;
    void onTouchesMoved(const vesu::TouchSet& touches) override;
    void onTouchesEnded(const vesu::TouchSet& touches) override;

    [[nodiscard]] float getElapsed() const { return elapsed; }
    [[nodiscard]] bool isSwitched() const { return switched; }
    void setNextScene(SceneList scene) { nextScene = scene; }

protected:
    // Shows the title of the stored language.
    void onLoaded(vesu::Node* root) override;

private:
    float elapsed = 0;
    bool switched = false;
    SceneList nextScene = SceneList::MainMenu;  // the cover unless the launch asks for another scene
    vesu::Node* title = nullptr;     // English
    vesu::Node* titleInd = nullptr;  // Indonesian
};

using SplashScreenLoader = vesu::SceneLoader<SplashScreen>;
