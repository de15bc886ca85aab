#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/LayerLoader.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoadListener.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/SelectorResolver.h"

namespace vesu::testkit {

// An owner as the book's scene classes are: a layer that binds members,
// resolves selectors and is told when its file has loaded. It records every
// call in `events` so tests can check what happened and in which order.
class SceneTestOwner : public Layer, public MemberAssigner, public SelectorResolver, public NodeLoadListener {
public:
    static SceneTestOwner* create() { return createZeroed<SceneTestOwner>(); }
    ~SceneTestOwner() override {
        for (Node** slot : {&nodeRoot, &leaf, &bird}) releaseAndClear(*slot);
        releaseAndClear(hero);
        releaseAndClear(storyText);
        releaseAndClear(nextButton);
        releaseAndClear(prevButton);
        releaseAndClear(shade);
        releaseAndClear(leafPicture);
    }

    bool assignMember(const std::string& name, Node* node) override {
        events.push_back("member " + name + (loaded ? " after load" : ""));
        return bindMember(name, node, "nodeRoot", nodeRoot) || bindMember(name, node, "hero", hero) ||
               bindMember(name, node, "storyText", storyText) || bindMember(name, node, "nextButton", nextButton) ||
               bindMember(name, node, "prevButton", prevButton) || bindMember(name, node, "shade", shade) ||
               bindMember(name, node, "leaf", leaf) || bindMember(name, node, "bird", bird) ||
               bindMember(name, node, "leafPicture", leafPicture);
    }
    MenuHandler resolveMenuSelector(const std::string& name) override {
        if (name == "pressedNext") return [this](Ref*) { events.push_back("pressedNext"); };
        return {};
    }
    TimelineHandler resolveTimelineCallback(const std::string& name) override {
        if (name == "halfway" || name == "introDone")
            return [this, name](Node*) {
                events.push_back(name);
                if (name == "introDone" && onIntroDone) onIntroDone();
            };
        return {};
    }
    void onNodeLoaded(Node*) override {
        loaded = true;
        events.push_back(std::string("loaded") + (nextButton ? " with nextButton" : ""));
    }

    Node* nodeRoot = nullptr;
    Sprite* hero = nullptr;
    Label* storyText = nullptr;
    MenuItemImage* nextButton = nullptr;
    MenuItemImage* prevButton = nullptr;
    LayerColor* shade = nullptr;
    Node* leaf = nullptr;
    Node* bird = nullptr;
    Sprite* leafPicture = nullptr;
    bool loaded = false;
    std::vector<std::string> events;
    // What introDone does besides recording itself (tests of callbacks that run timelines).
    std::function<void()> onIntroDone;
};

// The owner of the "Bird" sub-file: a plain node with its own member and callback.
class SceneTestBird : public Node, public MemberAssigner, public SelectorResolver, public NodeLoadListener {
public:
    static SceneTestBird* create() { return createZeroed<SceneTestBird>(); }
    ~SceneTestBird() override { releaseAndClear(wing); }
    bool assignMember(const std::string& name, Node* node) override { return bindMember(name, node, "wing", wing); }
    MenuHandler resolveMenuSelector(const std::string&) override { return {}; }
    TimelineHandler resolveTimelineCallback(const std::string& name) override {
        if (name == "flapped") return [this](Node*) { ++flaps; };
        return {};
    }
    void onNodeLoaded(Node*) override { loadedWithWing = wing != nullptr; }

    Sprite* wing = nullptr;
    int flaps = 0;
    bool loadedWithWing = false;
};

template <typename T>
class SceneTestLoader : public LayerLoader {
public:
    static SceneTestLoader* loader() { return createZeroed<SceneTestLoader>(); }
    Node* createNode(Node*, SceneReader*) override { return T::create(); }
};

// A library with the two test owners, as the scene manager builds one per file.
inline NodeLoaderLibrary* sceneTestLibrary() {
    NodeLoaderLibrary* library = NodeLoaderLibrary::create();
    library->registerLoader("Owner", SceneTestLoader<SceneTestOwner>::loader());
    library->registerLoader("Bird", SceneTestLoader<SceneTestBird>::loader());
    return library;
}

// Points the file utilities at the scene fixtures for the lifetime of the object.
class SceneFixtureFiles {
public:
    SceneFixtureFiles() : saved_(FileUtils::getInstance().getSearchRoots()) {
        FileUtils::getInstance().setSearchRoots({VESU_SCENE_FIXTURES});
    }
    ~SceneFixtureFiles() { FileUtils::getInstance().setSearchRoots(saved_); }

private:
    std::vector<std::string> saved_;
};

}  // namespace vesu::testkit
