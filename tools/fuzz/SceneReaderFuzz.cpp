// Feeds arbitrary bytes to the scene-file reader as a file's text, then plays
// the timelines it built for a few frames. The reader must never crash, leak
// or read out of bounds, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/LayerLoader.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoadListener.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace {

using namespace vesu;

// Answers a few names of each role, so binding and callbacks are exercised too.
class FuzzOwner : public Layer, public MemberAssigner, public SelectorResolver, public NodeLoadListener {
public:
    // Built through createZeroed like the loader below, so the reader gets the owner as it would
    // get a node of a custom class.
    static FuzzOwner* create() { return createZeroed<FuzzOwner>(); }
    ~FuzzOwner() override {
        releaseAndClear(node);
        releaseAndClear(layer);
    }
    // The second bindMember runs only when the first turns the name down, so a node is offered to
    // "layer" only if "node" did not take it. Other names return false.
    bool assignMember(const std::string& name, Node* n) override {
        return bindMember(name, n, "node", node) || bindMember(name, n, "layer", layer);
    }
    bool assignCustomProperty(Node*, const CustomProperty& p) override { return p.name == "taken"; }
    // The handler captures this, so it must not be called once the owner is gone. Names other than
    // "press" get an empty handler.
    MenuHandler resolveMenuSelector(const std::string& name) override {
        if (name == "press") return [this](Ref*) { ++presses; };
        return {};
    }
    // Both handlers capture nothing and find the player through the root's user object;
    // dynamic_cast gives null when that object is missing or of another type. They let a file stop
    // the player or start timeline "a" from its own callback.
    TimelineHandler resolveTimelineCallback(const std::string& name) override {
        if (name == "stop") return [](Node* root) {
            if (auto* player = dynamic_cast<TimelinePlayer*>(root->getUserObject())) player->stop();
        };
        if (name == "again") return [](Node* root) {
            if (auto* player = dynamic_cast<TimelinePlayer*>(root->getUserObject())) player->runTimeline("a");
        };
        return {};
    }
    void onNodeLoaded(Node*) override {}

    Node* node = nullptr;
    Layer* layer = nullptr;
    int presses = 0;
};

class FuzzOwnerLoader : public LayerLoader {
public:
    static FuzzOwnerLoader* loader() { return createZeroed<FuzzOwnerLoader>(); }
    Node* createNode(Node*, SceneReader*) override { return FuzzOwner::create(); }
};

// Returns a value only so that a static can be initialised with it.
bool setUp() {
    Log::setSink([](Log::Level, const std::string&) {});
    FileUtils::getInstance().setSearchRoots({VESU_FUZZ_FILES});
    Director::getInstance();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static runs setUp once per process, before the first input is read.
    static bool ready = setUp();
    (void)ready;
    // The library and reader are made anew for each input, so nothing registered or read carries
    // over to the next.
    NodeLoaderLibrary* library = NodeLoaderLibrary::create();
    library->registerLoader("Owner", FuzzOwnerLoader::loader());
    SceneReader* reader = SceneReader::create(library);
    Node* root = reader->readNodeGraphFromString(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    if (root) {
        root->onEnter();
        auto* player = dynamic_cast<TimelinePlayer*>(root->getUserObject());
        // Eight steps of 0.13 s play about 1.04 s, and none run when the root carries no player.
        for (int frame = 0; frame < 8 && player; ++frame) player->step(0.13f);
        // The conditional yields a vector of its own, so the loop does not depend on the player's
        // list while timelines run.
        for (const std::string& name : player ? player->getTimelineNames() : std::vector<std::string>()) {
            player->runTimeline(name);
            // One huge step takes a timeline shorter than 1000 s past its end in a single call.
            player->step(1000.0f);
        }
        // No scene holds this root, so onEnter is undone by hand, before the pool is drained.
        root->onExit();
        root->cleanup();
    }
    AutoreleasePool::current().drain();
    return 0;
}
