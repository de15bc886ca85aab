#pragma once

#include <string>

// The engine's side of the Java host's renderer and activity: surface
// creation, frames, pause and resume, touches, keys and typed text. The
// natives that reach these are declared by the Java class
// org.vesu.engine.VesuNative (see EngineEntry.cpp for their names).
// Every entry runs on the host's renderer thread, which is the engine thread.
class EngineEntry {
public:
    // android.view.KeyEvent key codes the engine takes.
    static constexpr int kKeyCodeBack = 4;
    static constexpr int kKeyCodeMenu = 82;

    // Each time the host's renderer creates its drawing surface (pixels).
    // The first call sizes the surface and launches the one BookApplication;
    // later calls restore what a lost GL context took (textures reloaded,
    // "event_come_to_foreground" posted) and keep the running scene.
    // A surface without area is logged and ignored.
    static void surfaceCreated(int width, int height);
    // One frame, advanced by the director's animation interval.
    static void drawFrame();
    // The activity left or re-entered the foreground; logged no-ops before launch.
    static void pause();
    static void resume();
    // True when the key is the back or the menu key, which go to the scene;
    // other keys are left to the host.
    static bool keyDown(int keyCode);

    [[nodiscard]] static bool isLaunched();

private:
    static void launch(int width, int height);
    static void recoverSurface();
};
