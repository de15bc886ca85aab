/*
 * Runs the scene checker over fixture files and compares the problems it collects with the exact
 * lines expected. Expectations about owner classes come from a table that must be loaded before
 * the files are checked; faults in the files themselves are found without it. Problems pile up in
 * the checker across calls, so each test makes its own.
 */
#include "tools/scenecheck/SceneChecker.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vesu {
namespace {

const std::string kFixtures = VESU_SCENE_FIXTURES;

// The whole line must match, wording and file name included; part of a line is not enough.
bool has(const SceneChecker& checker, const std::string& line) {
    const auto& problems = checker.getProblems();
    return std::find(problems.begin(), problems.end(), line) != problems.end();
}

// Owner's "shade" is a colour layer where a layer is expected, and its sub-file
// nodes bind as "subFile": kinds match by their bases.
TEST(SceneChecker, GoodFilesMeetTheirOwnersExpectations) {
    SceneChecker checker({kFixtures});
    ASSERT_TRUE(checker.loadExpectations(kFixtures + "/expectations.json"));
    for (const char* file : {"Owner", "Leaf", "Bird", "Corners"})
        checker.checkFile(kFixtures + "/" + file + ".scene.json");
    EXPECT_EQ(checker.getFilesChecked(), 4);
    // The message is built only when the check fails, so front() is called only on a list that has
    // an entry.
    EXPECT_TRUE(checker.getProblems().empty()) << checker.getProblems().front();
}

TEST(SceneChecker, ReportsWhatAFileLacksOrHasOfTheWrongKind) {
    SceneChecker checker({kFixtures});
    ASSERT_TRUE(checker.loadExpectations(kFixtures + "/expectations.json"));
    checker.checkFile(kFixtures + "/bad/WrongKinds.scene.json");
    // Files are named relative to the root given to the checker, not by the full path passed to
    // checkFile.
    const std::string file = "bad/WrongKinds.scene.json: ";
    for (const char* line : {
             "members: member \"nextButton\" is a sprite; class \"Owner\" wants a menuItemImage",
             "members: member \"storyText\" is a node; class \"Owner\" wants a label",
             "members: lacks member \"leaf\" (subFile) that class \"Owner\" binds",
             "menuSelectors: lacks menu selector \"pressedNext\" that class \"Owner\" expects",
             "callbacks: lacks timeline callback \"introDone\" that class \"Owner\" expects",
             "timelines: lacks timeline \"Wave\" that class \"Owner\" expects",
         })
        EXPECT_TRUE(has(checker, file + line)) << line;
}

TEST(SceneChecker, ReportsBrokenFilesUnknownKindsAndMissingFiles) {
    // No owner table is loaded: these problems come from the files alone.
    SceneChecker checker({kFixtures});
    // Only CycleA is passed in, yet its problem is reported under CycleB, since the check follows
    // sub-files and names the one that closes the circle.
    for (const char* file : {"NotJson", "Empty", "UnknownKind", "MissingSub", "MissingAssets", "CycleA"})
        checker.checkFile(kFixtures + "/bad/" + file + ".scene.json");
    for (const char* line : {
             "bad/NotJson.scene.json: does not parse: not JSON: Line 1, Column 31 Missing ',' or '}' in object declaration",
             "bad/Empty.scene.json: does not parse: the file is empty",
             "bad/UnknownKind.scene.json: root/children[0] (\"ufo\"): unknown kind \"spaceship\"",
             "bad/MissingSub.scene.json: root/children[0] (\"ghost\"): sub-file \"bad/NoSuchFile.scene.json\" not found",
             "bad/MissingAssets.scene.json: root/children[0] (\"gone\"): picture \"pictures/nowhere.png\" not found",
             "bad/MissingAssets.scene.json: root/children[1] (\"words\"): font \"fonts/NoSuchFont.ttf\" not found",
             "bad/CycleB.scene.json: root/children[0] (\"a\"): sub-file \"bad/CycleA.scene.json\" includes the file that "
             "includes it",
         })
        EXPECT_TRUE(has(checker, line)) << line;
    EXPECT_TRUE(has(checker, "bad/MissingAssets.scene.json: root/children[2] (\"folder\"): picture \"pictures\" not found"));
    // Seven lines from the loop and the folder make eight, so nothing is reported twice and
    // nothing else is found.
    EXPECT_EQ(checker.getProblems().size(), 8u);
}

TEST(SceneChecker, RefusesAnOwnerTableThatIsNotOne) {
    SceneChecker checker({kFixtures});
    // The scene file exists but is not an owner table, and the next one does not exist. Each
    // refusal also adds one problem.
    EXPECT_FALSE(checker.loadExpectations(kFixtures + "/Owner.scene.json"));
    EXPECT_FALSE(checker.loadExpectations(kFixtures + "/no-such-table.json"));
    EXPECT_EQ(checker.getProblems().size(), 2u);
}

}  // namespace
}  // namespace vesu
