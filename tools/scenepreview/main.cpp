// scenepreview: draws one scene file headless and writes the frame as a PNG,
// so an author can look at a scene before (or without) its owner class.
//   scenepreview [--assets DIR]... [--size WxH] [--seconds S] [--timeline NAME]... --out FILE.png SCENE
// The file's custom classes are made as plain nodes of their kind. The file's
// own start timeline runs first; each --timeline then runs in turn, S seconds
// each (S defaults to 3). Exits with 1 when the file has no root or the
// picture cannot be written, 2 on a usage error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Surface.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace {

struct Options {
    std::vector<std::string> roots;
    std::vector<std::string> timelines;
    int width = 1366;
    int height = 768;
    float seconds = 3;
    std::string out;
    std::string scene;
};

// The search roots must be absolute; a folder that does not exist is kept as given.
std::string absolute(const char* path) {
    char* resolved = ::realpath(path, nullptr);
    if (!resolved) return path;
    std::string result(resolved);
    std::free(resolved);
    return result;
}

int usage() {
    std::fprintf(stderr,
                 "usage: scenepreview [--assets DIR]... [--size WxH] [--seconds S] [--timeline NAME]... "
                 "--out FILE.png SCENE\n");
    return 2;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--assets") && hasValue) o.roots.push_back(absolute(argv[++i]));
        else if (!std::strcmp(argv[i], "--timeline") && hasValue) o.timelines.push_back(argv[++i]);
        else if (!std::strcmp(argv[i], "--out") && hasValue) o.out = argv[++i];
        else if (!std::strcmp(argv[i], "--seconds") && hasValue) o.seconds = std::strtof(argv[++i], nullptr);
        else if (!std::strcmp(argv[i], "--size") && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2) return false;
        } else if (argv[i][0] == '-') return false;
        else o.scene = argv[i];
    }
    return !o.out.empty() && !o.scene.empty() && o.width > 0 && o.height > 0 && o.seconds >= 0;
}

void advance(float seconds) {
    const float dt = 1.0f / 60.0f;
    for (float t = 0; t < seconds; t += dt) vesu::Director::getInstance()->mainLoop(dt);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return usage();
    if (!o.roots.empty()) vesu::FileUtils::getInstance().setSearchRoots(o.roots);

    vesu::Surface& surface = vesu::Surface::shared();
    surface.setFrameSize(float(o.width), float(o.height));
    surface.setDesignResolutionSize(float(o.width) * 768.0f / float(o.height), 768, vesu::ResolutionPolicy::NoBorder);
    auto renderer = vesu::OffscreenRenderer::create(o.width, o.height);
    vesu::Director* director = vesu::Director::getInstance();
    director->setSurface(&surface);
    director->setRenderer(renderer.get());

    vesu::SceneReader* reader = vesu::SceneReader::create(vesu::NodeLoaderLibrary::create());
    vesu::Node* root = reader->readNodeGraphFromFile(o.scene);
    if (!root) {
        std::fprintf(stderr, "scenepreview: %s has no root\n", o.scene.c_str());
        return 1;
    }
    vesu::TimelinePlayer* player = reader->getTimelinePlayer();
    vesu::Scene* scene = vesu::Scene::create();
    scene->addChild(root);
    director->runWithScene(scene);
    advance(o.seconds);
    for (const std::string& timeline : o.timelines) {
        if (player) player->runTimeline(timeline);
        advance(o.seconds);
    }

    bool written = false;
    director->setFrameCapture([&](vesu::Renderer& r) { written = r.readPixels().saveToFile(o.out); });
    director->mainLoop(0.0f);
    vesu::Director::destroyInstance();
    vesu::AutoreleasePool::current().drain();
    if (!written) std::fprintf(stderr, "scenepreview: could not write %s\n", o.out.c_str());
    return written ? 0 : 1;
}
