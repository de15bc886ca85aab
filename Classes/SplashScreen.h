#pragma once

#include "engine/scene/Layer.h"
#include "engine/scenefile/LayerLoader.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoadListener.h"
#include "engine/scenefile/SelectorResolver.h"

namespace vesu {
class Scene;
}

// The title card shown for three seconds at start, then the cover. Touches
// only show the sparkle; they do not shorten the wait.
class SplashScreen : public vesu::Layer,
                     public vesu::MemberAssigner,
                     public vesu::SelectorResolver,
                     public vesu::NodeLoadListener {
public:
    static constexpr float kShowSeconds = 3.0f;

    // A new scene holding the splash layer loaded from its scene file.
    static vesu::Scene* scene();
    static SplashScreen* create();
    bool init() override;

    void update(float dt) override;
    void onTouchesBegan(const vesu::TouchSet& touches) override;
    void onTouchesMoved(const vesu::TouchSet& touches) override;
    void onTouchesEnded(const vesu::TouchSet& touches) override;

    bool assignMember(const std::string& name, vesu::Node* node) override { return false; }
    MenuHandler resolveMenuSelector(const std::string& name) override { return {}; }
    TimelineHandler resolveTimelineCallback(const std::string& name) override { return {}; }
    void onNodeLoaded(vesu::Node* root) override {}

    [[nodiscard]] float getElapsed() const { return elapsed; }
    [[nodiscard]] bool isSwitched() const { return switched; }

private:
    float elapsed;
    bool switched;
};

class SplashScreenLoader : public vesu::LayerLoader {
public:
    static SplashScreenLoader* loader();
    vesu::Node* createNode(vesu::Node* parent, vesu::SceneReader* reader) override;
};
