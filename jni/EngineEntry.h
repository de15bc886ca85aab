#pragma once

#include "Classes/SceneManager.h"

// The engine's side of the Java host's renderer and activity: surface
// creation, frames, pause and resume, touches, keys and typed text. The
// natives that reach these are declared by the Java class
// org.vesu.engine.VesuNative (see EngineEntry.cpp for their names).
// Every entry runs on the host's renderer thread, which is the engine thread,
// with the host's GL ES 2 context current on it.
class EngineEntry {
public:
    // android.view.KeyEvent key codes the engine takes.
    static constexpr int kKeyCodeBack = 4;
    static constexpr int kKeyCodeMenu = 82;

    // Each time the host's renderer creates its drawing surface (pixels).
    // The first call sizes the surface, makes the GL ES 2 renderer on the
    // context current now and launches the one BookApplication. Later calls
    // mean the host's context was lost and a new one made: the renderer lets
    // go of the old context's objects (without deleting them: that context
    // is gone), makes its shaders on the new one, every texture is reloaded
    // and uploaded again, "event_come_to_foreground" is posted, the
    // director's defaults are reset, and the running scene goes on.
    // A surface without area is logged and ignored. With no GL ES 2 context
    // current the book runs all the same and draws nothing (logged).
    static void surfaceCreated(int width, int height);
    // One frame, drawn (the host shows it after this returns). It advances
    // by the time since the previous frame, at most FrameClock::kMaxStepSeconds.
    static void drawFrame();
    // The activity left or re-entered the foreground; logged no-ops before launch.
    // Time spent in the background does not count as frame time.
    static void pause();
    static void resume();
    // True when the key is the back or the menu key, which go to the scene;
    // other keys are left to the host.
    static bool keyDown(int keyCode);

    [[nodiscard]] static bool isLaunched();
    [[nodiscard]] static bool hasRenderer();

    // Test drivers: every frame advances exactly `seconds` (0: real time again).
    static void useFixedFrameStep(double seconds);
    // Test drivers, before the first surface: the splash hands over to this
    // scene in place of the cover (as the desktop program's --scene).
    static void setSceneAfterSplash(SceneList scene);

private:
    static void launch(int width, int height);
    static void recoverSurface(int width, int height);
};
