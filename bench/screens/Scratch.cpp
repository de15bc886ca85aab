/*
 * Opens one scene of the book at a chosen size, curls its page corner in two moves, then runs a
 * given number of frames. With a fifth argument it also saves the next frame as a picture. The
 * arguments are, in order, width, height, scene, frames and picture path.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include "Classes/SceneManager.h"
#include "Classes/StoryPage.h"
#include "Classes/misc/TurnablePage.h"
#include "engine/director/Director.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Image.h"
#include "tests/book/BookHarness.h"
#include "tests/book/PageDriver.h"
using namespace book::testkit;
int main(int argc, char** argv) {
    int w = atoi(argv[1]), h = atoi(argv[2]), scene = atoi(argv[3]), frames = atoi(argv[4]);
    DataFolder data;
    std::ofstream(data.file("settings.json")) << R"({"FirstTime": false})";
    BookHarness harness(data.path(), w, h, true);
    PageDriver pages(harness);
    // Scene 0 is the cover and the others count from Page1, so 3 opens Page1 + 2.
    pages.open(scene == 0 ? SceneList::MainMenu : SceneList(int(SceneList::Page1) + scene - 1));
    if (scene) pages.finishIntro();
    harness.step(120);
    auto* page = dynamic_cast<TurnablePage*>(PageDriver::runningLayer());
    if (scene) page->setPageComplete(true);
    harness.step(30);
    const float vw = vesu::Director::getInstance()->getVisibleSize().width;
    page->curlArea = TurnablePage::kNoCurl;
    bool ok = page->curlPage(vesu::Point(vw - 26, 30), false) && page->curlPage(vesu::Point(vw * 0.6f, 200), false);
    printf("curled %d\n", ok);
    harness.step(2);
    for (int i = 0; i < frames; ++i) harness.step(1);
    if (argc > 5) {
        std::string path = argv[5];
        // Set before the step, because the callback reads its pixels from the frame that step
        // draws.
        vesu::Director::getInstance()->setFrameCapture([path](vesu::Renderer& r) { r.readPixels().saveToFile(path); });
        harness.step(1);
    }
    return 0;
}
