// Reading a page-sized scene file: 150 nodes (sprites, labels, a menu, sub-file
// nodes) and 10 timelines keyframing 20 nodes each.
//   BM_ReadScene/warm:      the page read again: its pictures in the texture
//                           cache and its parsed text in the document cache;
//   BM_ReadScene/firstRead: pictures in the texture cache, the text parsed anew
//                           (the goal of <= 2 ms is stated for this case);
//   BM_ReadScene/cold:      both caches emptied before each read: every
//                           picture decoded again and the text parsed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Surface.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/DocumentCache.h"
#include "engine/scenefile/LayerLoader.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoadListener.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/SceneDocument.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/SelectorResolver.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace vesu;

// Must equal the 7 groups of 18 sprites that sceneText writes, since keyframes wraps sprite
// numbers at this value.
constexpr int kSprites = 126;
constexpr int kPictures = 60;  // distinct pictures; some sprites share one, as on a page

// A page owner: binds every member it is given, answers the selectors.
class BenchOwner : public Layer, public MemberAssigner, public SelectorResolver, public NodeLoadListener {
public:
    // The node made for the scene's root, by way of BenchOwnerLoader. It retains each member it is
    // given and releases them all when destroyed, so repeated reads do not pile up references.
    static BenchOwner* create() { return createZeroed<BenchOwner>(); }
    ~BenchOwner() override {
        for (Node* node : members_) node->release();
    }
    // Returning true reports the member as taken. The file names 126 of them, s0 to s125, so one
    // read stores that many pointers.
    bool assignMember(const std::string&, Node* node) override {
        node->retain();
        members_.push_back(node);
        return true;
    }
    // The handlers do nothing, but they are real ones, so the selectors in the file resolve to
    // something callable.
    MenuHandler resolveMenuSelector(const std::string&) override { return [](Ref*) {}; }
    TimelineHandler resolveTimelineCallback(const std::string&) override { return [](Node*) {}; }
    void onNodeLoaded(Node*) override {}

private:
    std::vector<Node*> members_;
};

// Registered as "BenchPage", the class that the root names in sceneText, so that the root becomes
// a BenchOwner.
class BenchOwnerLoader : public LayerLoader {
public:
    static BenchOwnerLoader* loader() { return createZeroed<BenchOwnerLoader>(); }
    Node* createNode(Node*, SceneReader*) override { return BenchOwner::create(); }
};

// Timeline t keyframes the 20 sprites 20 t .. 20 t + 19 (modulo the 126 sprites):
// position and opacity, two keyframes each, in the compact form.
std::string keyframes(int node) {
    // Builds the keyframes member for one sprite, with an entry for each timeline that covers it.
    // Ten timelines of 20 give 200 places for 126 sprites, so sprites 0 to 73 appear in two
    // timelines and the others in one.
    std::string out = "\"keyframes\": {";
    for (int t = 0; t < 10; ++t) {
        int first = (20 * t) % kSprites;
        // The remainder is how far the sprite lies past the timeline's first one, counting round
        // the end. Timeline 6 starts at 120, so sprite 5 is 11 places on and included, while
        // sprite 119 is 125 on and skipped.
        if ((node - first + kSprites) % kSprites >= 20) continue;
        // The text ends in an opening brace only before the first entry, so later entries alone
        // get a comma.
        if (out.back() != '{') out += ",";
        out += "\"T" + std::to_string(t) +
               "\": {\"position\": [[0, [10, 10]], [1, [200, 40], \"inOut\"]], \"opacity\": [[0, 0], [0.5, 255]]}";
    }
    return out + "}";
}

// Builds the page as JSON text while counting its nodes: the root, 7 groups with 126 sprites, 6
// labels and a menu with 3 items make 144, and sub-file nodes fill it up to 150.
std::string sceneText() {
    std::string button = "pictures/button.png";
    std::string nodes;
    int count = 1;  // the root
    // Appends a direct child of the root and counts that one node; nodes nested inside it are
    // counted where their text is made.
    auto add = [&](const std::string& node) {
        if (!nodes.empty()) nodes += ",\n";
        nodes += node;
        ++count;
    };
    for (int group = 0; group < 7; ++group) {
        std::string children;
        for (int i = 0; i < 18; ++i) {
            int id = group * 18 + i;
            if (!children.empty()) children += ",";
            // Picture numbers wrap at 60, so sprite 60 shares p0.png with sprite 0, and p0 to p5
            // serve three sprites each.
            children += "{\"kind\": \"sprite\", \"member\": \"s" + std::to_string(id) + "\", \"picture\": \"pictures/p" +
                        std::to_string(id % kPictures) + ".png\", \"position\": [" + std::to_string(id * 7) + ", 300], \"scale\": 0.5, " +
                        keyframes(id) + "}";
            ++count;
        }
        add("{\"kind\": \"node\", \"name\": \"group" + std::to_string(group) + "\", \"children\": [" + children +
            "]}");
    }
    for (int i = 0; i < 6; ++i)
        add("{\"kind\": \"label\", \"text\": \"Pada suatu hari, di sebuah kerajaan\", \"fontSize\": 28, "
            "\"visible\": false, \"position\": [512, " + std::to_string(100 + i * 40) + "]}");
    std::string items;
    for (int i = 0; i < 3; ++i) {
        if (!items.empty()) items += ",";
        items += "{\"kind\": \"menuItemImage\", \"normal\": \"" + button + "\", \"selected\": \"" + button +
                 "\", \"selector\": \"pressed\", \"corner\": \"bottomRight\", \"position\": [" +
                 std::to_string(60 + i * 60) + ", 60]}";
        ++count;
    }
    add("{\"kind\": \"menu\", \"children\": [" + items + "]}");
    while (count < 150) add("{\"kind\": \"subFile\", \"file\": \"BenchPart\", \"position\": [40, 40]}");
    std::string timelines;
    for (int t = 0; t < 10; ++t) {
        if (!timelines.empty()) timelines += ",";
        // Each timeline names the next one and T9 leads back to T0, so the chain is closed.
        timelines += "{\"name\": \"T" + std::to_string(t) + "\", \"duration\": 1, \"next\": \"T" +
                     std::to_string((t + 1) % 10) + "\", \"callbacks\": [{\"time\": 1, \"selector\": \"done\"}]}";
    }
    return "{\"format\": 1, \"root\": {\"kind\": \"layer\", \"class\": \"BenchPage\", \"children\": [" + nodes + "]},\n\"timelines\": [" +
           timelines + "], \"autoplay\": \"T0\"}";
}

// A sub-file of one node (a character part), counted in the 150.
const char* kPart =
    "{\"root\": {\"kind\": \"node\", \"size\": [40, 40]}, \"timelines\": [{\"name\": \"Action\", \"duration\": 0.5}]}";

// Writes the page, its sub-file and its pictures to a temporary folder, then points the file
// search and the director's surface at the bench setup. The benchmarks hold it as a function-local
// static, so it is built once on first use and its folder stays until the program ends.
struct Files {
    Files() {
        folder = scratch.path();
        write("BenchPage.scene.json", sceneText());
        write("BenchPart.scene.json", kPart);
        std::string box, button;
        FileUtils::readFile(std::string(VESU_SCENE_PICTURES) + "/box.png", box);
        FileUtils::readFile(std::string(VESU_SCENE_PICTURES) + "/button.png", button);
        // Must come before the picture writes, because fopen creates no folders.
        FileUtils::createDirectories(folder + "/pictures");
        // The same picture under 60 names gives 60 separate files to load.
        for (int i = 0; i < kPictures; ++i) write("pictures/p" + std::to_string(i) + ".png", box);
        write("pictures/button.png", button);
        FileUtils::getInstance().setSearchRoots({folder});
        Surface::shared().setFrameSize(1366, 768);
        Director::getInstance()->setSurface(&Surface::shared());
    }
    void write(const std::string& name, const std::string& text) {
        // Binary mode keeps the bytes unchanged, which the PNG data needs.
        FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    vesu::testkit::TempFolder scratch;  // removed with everything in it when the files go
    std::string folder;
};

// One complete read: a new loader library, a new reader, the node graph, then the drain. Both the
// setup and the release of pooled objects therefore count in the measured time, and objects left
// to the pool do not gather from one iteration to the next.
void readOnce(benchmark::State& state) {
    NodeLoaderLibrary* library = NodeLoaderLibrary::create();
    library->registerLoader("BenchPage", BenchOwnerLoader::loader());
    SceneReader* reader = SceneReader::create(library);
    Node* root = reader->readNodeGraphFromFile("BenchPage");
    if (!root) state.SkipWithError("the bench scene did not load");
    benchmark::DoNotOptimize(root);
    AutoreleasePool::current().drain();
}

void BM_ReadScene_Warm(benchmark::State& state) {
    static Files files;
    readOnce(state);  // fills the texture cache
    for (auto _ : state) readOnce(state);
}

void BM_ReadScene_FirstRead(benchmark::State& state) {
    static Files files;
    // This untimed read loads the pictures, so the timed ones find them in the texture cache.
    readOnce(state);
    for (auto _ : state) {
        // Emptying the cache is preparation, so the clock stops for it. This has to happen in
        // every iteration, because each read fills the document cache again.
        state.PauseTiming();
        DocumentCache::shared().clear();
        state.ResumeTiming();
        readOnce(state);
    }
}

// Needs no read ahead of the loop, since both caches are emptied before each timed read.
void BM_ReadScene_Cold(benchmark::State& state) {
    static Files files;
    for (auto _ : state) {
        state.PauseTiming();
        TextureCache::getInstance().removeAllTextures();
        DocumentCache::shared().clear();
        state.ResumeTiming();
        readOnce(state);
    }
}

// The JSON parse alone, for comparison.
void BM_ParseSceneText(benchmark::State& state) {
    std::string text = sceneText();
    for (auto _ : state) {
        // Declared inside the loop, so each parse starts from an empty document, and destroying
        // the parsed tree is part of the time.
        Json::Value document;
        std::string error;
        benchmark::DoNotOptimize(SceneDocument::parse(text, document, error));
    }
    state.counters["kB"] = double(text.size()) / 1024;
}

BENCHMARK(BM_ParseSceneText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScene_Warm)->Name("BM_ReadScene/warm")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScene_FirstRead)->Name("BM_ReadScene/firstRead")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScene_Cold)->Name("BM_ReadScene/cold")->Unit(benchmark::kMillisecond);

}  // namespace
