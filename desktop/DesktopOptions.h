#pragma once

#include <string>

#include "Classes/SceneManager.h"

namespace vesu::desktop {

// What the desktop program was asked to do, from its command line (see CommandLine).
struct DesktopOptions {
    static constexpr int kDefaultHeadlessFrames = 300;

    int width = 1366;                // --size WxH: window (or off-screen surface) pixels
    int height = 768;
    bool headless = false;           // --headless: off-screen renderer, no window, silent audio
    std::string renderer;            // --renderer sdl|gles: the window's back-end; "" = sdl
    std::string screenshotPath;      // --screenshot FILE: the last frame as PNG
    int frames = 0;                  // --frames N: stop after N frames; 0 = no limit
    std::string scriptPath;          // --script FILE: replay timed input events
    std::string dataDir;             // --data-dir DIR: the book's data folder; "" = the per-user default
    std::string assetsDir;           // the runtime asset folder beside the program (AssetFolder), set by main
    bool installed = false;          // the assets are the installed ones (<prefix>/share), set by main
    std::string catalogueUrl;        // --catalogue-url URL: the catalogue server; "" = the build setting
    std::string language;            // --language en|id: chosen as by the reader; "" = the stored one
    std::string readAlong;           // --read-along on|off: stored as the "ReadAlong" setting; "" = the stored one
    SceneList scene = SceneList::MainMenu;  // --scene NAME: opened after the splash in place of the cover
    std::string turn;                // --turn curl|button: how pages turn, set as by a parent; "" = the stored way
    bool readThrough = false;        // --read-through: the reading bot reads the whole book
    std::string readThroughOut = "read-through";  // --read-through-out DIR: its pictures and contact sheet
    int reads = 1;                   // --reads N: the read-through reads the book N times in one run
    bool hasExtraTouches = false;    // --extra-touches SEED: stray touches and keys on top of the bot's
    unsigned extraTouchesSeed = 0;
    bool bookClock = false;          // --book-clock: headless frames unpaced, the narration timed by the book's clock
    std::string sceneSheetPath;      // --scene-sheet FILE: every scene pictured on one contact sheet (headless)
    int drawEvery = 1;               // --draw-every N: headless, draw only every Nth frame (the update runs every frame)
    double frameSeconds = 1.0 / 60;  // --frame-seconds S: headless, each frame advances S seconds
    bool help = false;               // --help
};

}  // namespace vesu::desktop
