// The built program's read-through, headless, in both languages and both ways
// of turning pages: it passes, every scene of the scene list is either read
// (a line with its seconds and frames) or reported as not built yet, in the
// road's order, and each page's picture is its own page. Each run reads the
// built pages in real time (their narration plays through), so this is a
// program of its own with a longer time limit (ctest -R ReadThrough). One
// more run reads on the book's clock (--book-clock: the narration lasts its
// file's length in book time, the frames are not paced) with stray touches
// and keys, on a smaller surface drawn every 10th frame, as the soak does.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/SceneTable.h"
#include "desktop/ReadingRoad.h"
#include "engine/gfx/Image.h"
#include "tests/support/TempFolder.h"

using vesu::Image;
using vesu::testkit::TempFolder;

namespace {

struct Mode {
    const char* language;
    const char* turn;
    const char* extra = "";  // more flags
    int width = 1366;        // of the pictures
};

// Lines of `text` after its first (the summary).
std::vector<std::string> pageLines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("read-through:", 0) != 0) lines.push_back(line);
    return lines;
}

double meanDifference(const Image& a, const Image& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return 255;
    double sum = 0;
    for (int y = 0; y < a.getHeight(); y += 2)
        for (int x = 0; x < a.getWidth(); x += 2) {
            vesu::Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (3.0 * (a.getWidth() / 2) * (a.getHeight() / 2));
}

}  // namespace

class ReadThrough : public testing::TestWithParam<Mode> {};

TEST_P(ReadThrough, ReadsEveryBuiltSceneAlongTheRoadAndSkipsTheOthers) {
    const Mode mode = GetParam();
    TempFolder scratch;
    std::string pictures = scratch.file("pages");
    std::string command = std::string("'") + VESU_DESKTOP_PROGRAM + "' --headless --read-through --language " +
                          mode.language + " --turn " + mode.turn + " " + mode.extra + " --data-dir '" + scratch.file("data") +
                          "' --read-through-out '" + pictures + "' >'" + scratch.file("out.txt") + "' 2>'" +
                          scratch.file("err.txt") + "'";
    int status = std::system(command.c_str());
    std::string out = TempFolder::readFile(scratch.file("out.txt"));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out << TempFolder::readFile(scratch.file("err.txt"));
    EXPECT_EQ(out.rfind("read-through: passed", 0), 0u) << out;

    // One line per stop of the road, in its order, ending the output.
    const auto& road = vesu::desktop::readingRoad();
    std::vector<std::string> lines = pageLines(out);
    ASSERT_EQ(lines.size(), road.size()) << out;
    const std::regex read(R"(^(\w+) +complete +[0-9.]+ s  frames over 16 ms +\d+, over 33 ms +\d+, longest +[0-9.]+ ms.*$)");
    std::vector<Image> shots;
    for (size_t i = 0; i < road.size(); ++i) {
        std::string name = SceneTable::nameOf(road[i].scene);
        SCOPED_TRACE(name);
        EXPECT_EQ(lines[i].rfind(name + " ", 0), 0u) << lines[i];
        if (!SceneTable::find(road[i].scene)) {
            EXPECT_NE(lines[i].find("skipped: not built yet"), std::string::npos) << lines[i];
            continue;
        }
        EXPECT_TRUE(std::regex_match(lines[i], read)) << lines[i];
        char file[64];
        std::snprintf(file, sizeof file, "/%02zu-%s.png", i + 1, name.c_str());
        shots.push_back(Image::loadFromFile(pictures + file));
        EXPECT_EQ(shots.back().getWidth(), mode.width) << file;
    }
    // Each picture shows its own page, not the one turned to next.
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_GT(meanDifference(shots[i - 1], shots[i]), 8.0) << "picture " << i;
    for (const SceneEntry& entry : SceneTable::entries())
        EXPECT_NE(out.find(std::string(SceneTable::nameOf(entry.scene)) + " "), std::string::npos)
            << "every built scene is on the road";

    Image browser = Image::loadFromFile(pictures + "/PageSelection.png");
    EXPECT_EQ(browser.getWidth(), mode.width) << "the page browser was opened on the first story page";

    // A sheet for each part of the road, with a tile for each picture of it (and, backward by curl, each curl's frame).
    using Part = vesu::desktop::RoadStop::Part;
    const bool curls = std::string(mode.turn) == "curl";
    for (Part part : {Part::Forward, Part::Backward, Part::Browser}) {
        SCOPED_TRACE(vesu::desktop::nameOf(part));
        size_t tiles = part == Part::Forward ? 1 : 0;  // the page browser's picture
        for (size_t i = 0; i < road.size(); ++i) {
            if (road[i].part != part || !SceneTable::find(road[i].scene)) continue;
            ++tiles;
            if (part != Part::Backward || !curls || !road[i].turnsBack) continue;
            char file[80];
            std::snprintf(file, sizeof file, "/%02zu-%s-mid-curl.png", i + 1, SceneTable::nameOf(road[i].scene));
            EXPECT_EQ(Image::loadFromFile(pictures + file).getWidth(), mode.width) << file;
            ++tiles;
        }
        const std::string name = part == Part::Forward ? "contact-sheet" : std::string("contact-sheet-") + vesu::desktop::nameOf(part);
        Image sheet = Image::loadFromFile(pictures + "/" + name + ".png");
        int height = mode.width * 768 / 1366;
        EXPECT_GT(sheet.getWidth(), 4 * (mode.width / 4));
        EXPECT_GT(sheet.getHeight(), int((tiles + 3) / 4) * (height / 4)) << name;
    }
    if (curls) {
        EXPECT_NE(out.find("by curl back"), std::string::npos) << "the book was leafed back by its left edge";
    }
    EXPECT_NE(out.find("by browser"), std::string::npos) << "pages were opened from the browser";
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadThrough,
                         testing::Values(Mode{"en", "curl"}, Mode{"en", "button"}, Mode{"id", "curl"},
                                         Mode{"id", "button"},
                                         Mode{"id", "curl", "--book-clock --extra-touches 11 --size 683x384 --draw-every 10", 683}),
                         [](const testing::TestParamInfo<Mode>& info) {
                             return std::string(info.param.language) + "_" + info.param.turn +
                                    (*info.param.extra ? "_book_clock_strays" : "");
                         });
