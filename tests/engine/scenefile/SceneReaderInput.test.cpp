// What the reader does with broken, hostile and screen-dependent input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/particles/ParticleFlower.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "tests/engine/scenefile/SceneTestOwner.h"
#include "tests/support/AppDriver.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

// Members are built in this order and destroyed in reverse. The log capture goes first, then
// `files` puts the saved search roots back, and the driver goes last, so it outlives both.
class SceneReaderInputTest : public ::testing::Test {
protected:
    Node* read(const std::string& name) { return reader()->readNodeGraphFromFile(name); }
    // The name given here stands in for a file name, so log lines about a text begin with
    // "text.scene.json: ".
    Node* readText(const std::string& text) { return reader()->readNodeGraphFromString(text, "text.scene.json"); }
    // Each call builds a new library and a new reader, so no reader state carries over from one
    // read to the next within a test. Only the log is shared, which is why tests clear it between
    // cases.
    SceneReader* reader() { return SceneReader::create(testkit::sceneTestLibrary()); }

    testkit::AppDriver driver;
    testkit::SceneFixtureFiles files;
    testkit::LogCapture log;
};

struct BadFile {
    const char* name;
    bool rootExpected;
    const char* logged;  // one line must hold the file name and this
};

// The place in a line is the node's path in the file that holds it. For the cycle that is CycleB,
// where the second include of CycleA is met, although the read began at CycleA.
TEST_F(SceneReaderInputTest, BadFilesGiveANullRootOrSkipTheNodeWithALineNamingFileAndPlace) {
    // A file with several bad nodes has one row per expected line and is read again for each, as
    // with bad/MissingAssets.
    const BadFile cases[] = {
        {"bad/NotJson", false, "bad/NotJson.scene.json: not JSON: Line 1, Column"},
        {"bad/Empty", false, "bad/Empty.scene.json: the file is empty; no root"},
        {"bad/Missing", false, "bad/Missing.scene.json: file not found"},
        {"bad/UnknownKind", true, "bad/UnknownKind.scene.json: root/children[0] (\"ufo\"): unknown kind \"spaceship\"; node skipped"},
        {"bad/CycleA", true, "bad/CycleB.scene.json: root/children[0] (\"a\"): sub-file \"bad/CycleA\" includes itself "
                             "(bad/CycleA.scene.json -> bad/CycleB.scene.json -> bad/CycleA.scene.json); node skipped"},
        {"bad/MissingSub", true, "bad/MissingSub.scene.json: root/children[0] (\"ghost\"): sub-file \"bad/NoSuchFile\" file not found"},
        {"bad/MissingAssets", true, "bad/MissingAssets.scene.json: root/children[0] (\"gone\"): \"picture\" picture \"pictures/nowhere.png\" is missing"},
        {"bad/MissingAssets", true, "bad/MissingAssets.scene.json: root/children[1] (\"words\"): font \"fonts/NoSuchFont.ttf\" not found"},
        {"bad/MissingAssets", true, "bad/MissingAssets.scene.json: root/children[2] (\"folder\"): \"picture\" picture \"pictures\" is missing or not a picture"},
        {"bad/FarKeyframe", true, "bad/FarKeyframe.scene.json: root/children[0] (\"mover\") keyframes \"Move\" position[1]: a keyframe needs \"time\" within"},
        {"bad/FarKeyframe", true, "bad/FarKeyframe.scene.json: timelines[1] \"Forever\": \"duration\" must be seconds from 0 to 3600; timeline skipped"},
    };
    for (const BadFile& c : cases) {
        // Without this, a line left by an earlier row could satisfy a later one.
        log.clear();
        Node* root = read(c.name);
        EXPECT_EQ(root != nullptr, c.rootExpected) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name << " did not log: " << c.logged;
    }
}

// Paragraphs count from 1 and are parted by a blank line, while a single line break stays inside
// its paragraph. The fixture has three, so 4 is out of range and the label keeps its "text", as it
// does when the file is missing.
TEST_F(SceneReaderInputTest, ALabelTakesItsTextOrOneParagraphFromATextFile) {
    struct Case {
        const char* fields;
        const char* shown;
    };
    const Case cases[] = {
        {R"("textFile": "texts/story.txt")", "First paragraph,\nstill first.\n\nSecond one.\n\nThird."},
        {R"("textFile": "texts/story.txt", "paragraph": 1)", "First paragraph,\nstill first."},
        {R"("textFile": "texts/story.txt", "paragraph": 2)", "Second one."},
        {R"("textFile": "texts/story.txt", "paragraph": 3)", "Third."},
        {R"("text": "kept", "textFile": "texts/story.txt", "paragraph": 4)", "kept"},
        {R"("text": "kept", "textFile": "texts/nowhere.txt")", "kept"},
    };
    for (const Case& c : cases) {
        log.clear();
        std::string text = std::string(R"({"format": 1, "root": {"kind": "label", )") + c.fields + "}}";
        auto* label = dynamic_cast<Label*>(readText(text));
        ASSERT_NE(label, nullptr) << c.fields;
        EXPECT_EQ(label->getString(), c.shown) << c.fields;
        // Both sides are true when the text file was used and false when the label fell back to
        // "kept". So a fallback must log something, and a good read must log nothing.
        EXPECT_EQ(log.lines().empty(), std::string(c.shown) != "kept") << c.fields;
    }
}

// As a float, 1.8 becomes about 1.79999995. If only the duration went through a float, a keyframe
// or callback at 1.8 would lie past the end and be refused.
TEST_F(SceneReaderInputTest, AKeyframeAndACallbackAtExactlyTheEndOfTheirTimelineAreKept) {
    // 1.8 has no exact binary form: times must not lose precision on the way in.
    Node* root = readText(R"({"format": 1, "root": {"kind": "node", "class": "Owner", "children": [
        {"kind": "node", "name": "mover", "keyframes": {"Move": {"position": [[0, [0, 0]], [1.8, [90, 45]]]}}}]},
        "timelines": [{"name": "Move", "duration": 1.8, "callbacks": [{"time": 1.8, "selector": "halfway"}]}],
        "autoplay": "Move"})");
    ASSERT_NE(root, nullptr);
    // The reader logs what it refuses, so a line here means the keyframe, the callback or the
    // timeline was not taken whole. Each line is reported, not just the first.
    for (const std::string& line : log.lines()) ADD_FAILURE() << "unexpected log line: " << line;
    Scene* scene = Scene::create();
    scene->addChild(root);
    driver.run(scene);
    // Two seconds pass the 1.8 second end, so the last pose and the callback are both due by now.
    // The timeline starts through "autoplay"; the test never runs it by name.
    driver.advance(2.0f);
    Node* mover = testkit::AppDriver::findByName(root, "mover");
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->getPosition(), Point(90, 45));
    auto* owner = dynamic_cast<testkit::SceneTestOwner*>(root);
    ASSERT_NE(owner, nullptr);
    // Exactly one call: zero would mean the callback at the end was dropped, two that it fired
    // again after the end.
    EXPECT_EQ(std::count(owner->events.begin(), owner->events.end(), "halfway"), 1);
}

TEST_F(SceneReaderInputTest, SkippedNodesLeaveTheirSiblingsInPlace) {
    Node* root = read("bad/UnknownKind");
    ASSERT_NE(root, nullptr);
    // The skipped "ufo" was children[0] in the file, so "kept" moves up to index 0 in the tree.
    // Log paths count places in the file, not in the tree.
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildren()[0]->getName(), "kept");
    Node* missing = read("bad/MissingSub");
    ASSERT_NE(missing, nullptr);
    ASSERT_EQ(missing->getChildrenCount(), 1u);
    // The cycle stops at the repeated file; the rest of the tree is there.
    Node* cycle = read("bad/CycleA");
    ASSERT_NE(cycle, nullptr);
    ASSERT_EQ(cycle->getChildrenCount(), 1u);
    // The one child of CycleA is the tree of CycleB. Its own child would include CycleA again and
    // is skipped, which leaves it with none.
    EXPECT_EQ(cycle->getChildren()[0]->getChildrenCount(), 0u);
}

// A field of the wrong type keeps its default and logs its own line, and the node is still made.
// The sprite "odd" survives a bad "picture" and a bad "rect", while the child that is no object at
// all is skipped.
TEST_F(SceneReaderInputTest, WrongTypesAreIgnoredFieldByField) {
    Node* root = read("bad/WrongTypes");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getPosition(), Point(0, 0));
    EXPECT_FLOAT_EQ(root->getScale(), 1);
    EXPECT_EQ(root->getOpacity(), 255);
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(root->getTag(), Node::kInvalidTag);
    EXPECT_EQ(root->getChildrenCount(), 1u);  // the sprite; 7 is not a node
    for (const char* line : {"root: \"position\" must be [x, y]", "root: \"scale\" must be [x, y]",
                             "root: \"opacity\" must be a whole number from 0 to 255",
                             "root: \"visible\" must be true or false", "root: \"tag\" must be a whole number",
                             "root: \"color\" must be [r, g, b]", "root/children[0] (\"odd\"): \"picture\" must be a string",
                             "root/children[0] (\"odd\"): \"rect\" must be [x, y, width, height]",
                             "root/children[1]: a node must be an object; skipped", "timelines: must be an array"})
        EXPECT_TRUE(log.contains(std::string("bad/WrongTypes.scene.json: ") + line)) << line;
}

TEST_F(SceneReaderInputTest, ArraysLongerOrShorterThanTheirFieldAreRefused) {
    // A keyframe is [time, value, easing, rate] with the last two optional. Entry 1 has only a
    // time and entry 2 has five items, so the keyframe itself is refused. Entries 3 and 4 have a
    // good shape but values of three numbers and one, where a position needs two.
    Node* root = readText(R"({"root": {"kind": "node", "position": [1, 2, 3], "size": [4], "children": [
        {"kind": "node", "name": "mover", "keyframes": {"Move": {"position": [[0, [1, 1]], [0.1],
            [0.2, [2, 2], "in", 2, 7], [0.3, [3, 3, 3]], [0.4, [4]], [0.5, [5, 5], "in", 3]]}}}]},
        "timelines": [{"name": "Move", "duration": 1}]})");
    ASSERT_NE(root, nullptr);
    // [1, 2, 3] is refused whole, not cut down to (1, 2).
    EXPECT_EQ(root->getPosition(), Point(0, 0));
    const std::string keyframes = "root/children[0] (\"mover\") keyframes \"Move\" ";
    for (const std::string& line : {std::string("root: \"position\" must be [x, y]"),
                                    std::string("root: \"size\" must be [width, height]"),
                                    keyframes + "position[1]: a keyframe needs \"time\"",
                                    keyframes + "position[2]: a keyframe needs \"time\"",
                                    keyframes + "position[3]: \"value\" does not fit",
                                    keyframes + "position[4]: \"value\" does not fit"})
        EXPECT_TRUE(log.contains("text.scene.json: " + line)) << line;
    // The well-formed entries must not be named in the log, which shows that bad neighbours do not
    // spoil them.
    EXPECT_FALSE(log.contains("position[0]"));
    EXPECT_FALSE(log.contains("position[5]"));  // time, value, easing and rate: the longest a keyframe is
}

TEST_F(SceneReaderInputTest, AbsurdSizesAreRefusedBeforeTheyCostMuch) {
    // A million nodes is far past the file size limit: refused before parsing.
    std::string million = "{\"root\":{\"kind\":\"node\",\"children\":[";
    // Each node adds 16 characters with its comma, so the text comes to about 16 million. The
    // 20000 nodes further down make about 320,000.
    for (int i = 0; i < 1000000; ++i) million += i ? ",{\"kind\":\"node\"}" : "{\"kind\":\"node\"}";
    million += "]}}";
    EXPECT_EQ(readText(million), nullptr);
    EXPECT_TRUE(log.contains("text.scene.json: the file is"));

    // Within the size limit, the node budget keeps the first nodes and skips the rest.
    std::string many = "{\"root\":{\"kind\":\"node\",\"children\":[";
    for (int i = 0; i < 20000; ++i) many += i ? ",{\"kind\":\"node\"}" : "{\"kind\":\"node\"}";
    many += "]}}";
    log.clear();
    Node* root = readText(many);
    ASSERT_NE(root, nullptr);
    // The root takes one place in the budget, so one fewer than kMaxNodes is left for its
    // children.
    EXPECT_EQ(root->getChildrenCount(), size_t(SceneReader::kMaxNodes - 1));
    // The line appears once for the whole read, not once for each of the thousands of nodes
    // skipped.
    EXPECT_EQ(log.count("nodes in one read; this node and the rest are skipped"), 1u);

    // Brackets nested past what the JSON parser takes safely, and nodes nested past the tree limit.
    std::string deep(5000, '[');
    // These brackets are never closed, so the text is broken JSON as well, yet the log must name
    // the depth.
    EXPECT_EQ(readText("{\"root\":" + deep), nullptr);
    EXPECT_TRUE(log.contains("brackets nest deeper than"));
    std::string nested = "{\"kind\":\"node\"}";
    // Each wrap adds one node level and two brackets. After 80 wraps there are 81 levels of nodes
    // and, with the outer object, 162 nested brackets. The bracket limit must let that through so
    // that the node limit of 64 is the one reached.
    for (int i = 0; i < 80; ++i) nested = "{\"kind\":\"node\",\"children\":[" + nested + "]}";
    // Nodes nested too deep cost only the levels past the limit, so the root is still returned,
    // unlike with brackets nested too deep.
    ASSERT_NE(readText("{\"root\":" + nested + "}"), nullptr);
    EXPECT_TRUE(log.contains("nodes nest deeper than 64 levels"));
}

TEST_F(SceneReaderInputTest, TextThatIsNotASceneGivesANullRoot) {
    // In order: the top level is an array, the root is no object, there is no root, the format is
    // 2, text follows the object, and the root has a class but no "kind". Leaving "format" out is
    // fine, as other tests here do.
    const char* texts[] = {"[1, 2]", "{\"root\": 5}", "{}", "{\"format\": 2, \"root\": {\"kind\": \"node\"}}",
                           "{\"root\": {\"kind\": \"layer\"}} trailing", "{\"root\": {\"class\": \"Owner\"}}"};
    for (const char* text : texts) {
        log.clear();
        EXPECT_EQ(readText(text), nullptr) << text;
        EXPECT_TRUE(log.contains("SCENE: text.scene.json: ")) << text;
    }
}

TEST_F(SceneReaderInputTest, ClassesWithoutAUsableLoaderAreLoggedAtTheirNode) {
    // No loader: the node is made as a plain one of its kind, an owner that binds nothing.
    Node* root = readText("{\"root\": {\"kind\": \"layer\", \"class\": \"Stranger\", "
                          "\"children\": [{\"kind\": \"node\", \"member\": \"x\"}]}}");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.contains("text.scene.json: root: no loader registered for class \"Stranger\"; made as a plain layer"));
    // The child has no "name", so the path shows its member name in the brackets instead.
    EXPECT_TRUE(log.contains("root/children[0] (\"x\"): member \"x\": class \"Stranger\" binds no members; not bound"));
    // A loader whose node is not of the declared kind: the node is skipped.
    log.clear();
    // The "Owner" loader makes a layer, which is no sprite. Declared as "node", the same class is
    // accepted, because a layer is a node.
    root = readText("{\"root\": {\"kind\": \"node\", \"children\": [{\"kind\": \"sprite\", \"class\": \"Owner\"}]}}");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("root/children[0]: the loader of class \"Owner\" made a node that is not a sprite; node skipped"));
}

// The expected place keeps the same distance from the right edge at both widths: 1024 - 860 = 164
// and 1366 - 1202 = 164.
struct ScreenCase {
    int width;
    Point bottomRight;
};

TEST_F(SceneReaderInputTest, CornersMeasureFromTheEdgesOfTheVisibleScreen) {
    for (ScreenCase c : {ScreenCase{1024, Point(860, 60)}, ScreenCase{1366, Point(1202, 60)}}) {
        testkit::AppDriver::Options options;
        options.frameWidth = c.width;
        // The screen must exist before the read, because corner positions are worked out while
        // reading: they are checked below before any frame has run.
        testkit::AppDriver screen(options);
        SceneReader* r = reader();  // autoreleased: gone after the first frame
        Node* root = r->readNodeGraphFromFile("Corners");
        ASSERT_NE(root, nullptr);
        // Fetched now because the reader can no longer be asked once frames have run.
        TimelinePlayer* player = r->getTimelinePlayer();
        EXPECT_EQ(testkit::AppDriver::findByName(root, "bottomLeft")->getPosition(), Point(10, 20));
        EXPECT_EQ(testkit::AppDriver::findByName(root, "bottomRight")->getPosition(), c.bottomRight);
        EXPECT_EQ(testkit::AppDriver::findByName(root, "topLeft")->getPosition(), Point(10, 748));
        EXPECT_EQ(testkit::AppDriver::findByName(root, "topRight")->getPosition(), Point(float(c.width - 10), 748));
        // The centred safe area: measured from the middle of the screen.
        EXPECT_EQ(testkit::AppDriver::findByName(root, "bottomCentre")->getPosition(), Point(c.width / 2.0f - 200, 52));
        EXPECT_EQ(testkit::AppDriver::findByName(root, "topCentre")->getPosition(), Point(c.width / 2.0f + 30, 668));
        // Keyframed positions use the node's corner too: "Slide" ends at the right edge.
        Scene* scene = Scene::create();
        scene->addChild(root);
        // The scene must be running before the timeline is stepped, since a player stands still
        // while its root is not running.
        screen.run(scene);
        ASSERT_TRUE(player->runTimeline("Slide"));
        screen.step(60);
        EXPECT_EQ(testkit::AppDriver::findByName(root, "bottomRight")->getPosition(), Point(float(c.width), 60));
    }
}

}  // namespace
}  // namespace vesu

namespace vesu {
namespace {

TEST(SceneReaderParticles, EmittersTakeTheirPresetThenTheFilesSettings) {
    testkit::AppDriver driver;
    testkit::SceneFixtureFiles files;
    testkit::LogCapture log;
    // With no library, the file can rely only on the built-in kinds.
    Node* root = SceneReader::create(nullptr)->readNodeGraphFromFile("Fire");
    ASSERT_NE(root, nullptr);
    auto* fire = dynamic_cast<ParticleSystem*>(testkit::AppDriver::findByName(root, "fire"));
    auto* burst = dynamic_cast<ParticleSystem*>(testkit::AppDriver::findByName(root, "burst"));
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(burst, nullptr);
    const ParticleSettings& s = fire->getSettings();
    // Speed is compared with the preset itself and not with a written number, so retuning the
    // preset does not break this test.
    ParticleSettings flower = ParticleFlower::settings(200);
    EXPECT_EQ(s.totalParticles, 200);
    EXPECT_FLOAT_EQ(s.emissionRate, 100);
    EXPECT_FLOAT_EQ(s.life, 1.25f);
    EXPECT_EQ(s.positionVariance, Point(25, 25));
    EXPECT_FLOAT_EQ(s.startColor.r, 0.5f);
    EXPECT_FALSE(s.additive);
    EXPECT_FLOAT_EQ(s.speed, flower.speed);  // not named in the file: the preset's
    EXPECT_NE(fire->getTexture(), nullptr);
    EXPECT_FALSE(fire->isActive());
    EXPECT_EQ(fire->getPosition(), Point(50, 60));
    EXPECT_TRUE(burst->isActive());
    EXPECT_TRUE(burst->getSettings().autoRemoveOnFinish);
    EXPECT_FLOAT_EQ(burst->getSettings().duration, 0.1f);
    // Refused settings cost only their own node: "fire" and "burst" from the same file were made
    // and pass their checks above.
    EXPECT_EQ(testkit::AppDriver::findByName(root, "broken"), nullptr);
    EXPECT_TRUE(log.contains("Fire.scene.json: root/children[2] (\"broken\"): particle settings refused"));
}

}  // namespace
}  // namespace vesu
