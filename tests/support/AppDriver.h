#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Point.h"
#include "engine/gfx/Image.h"

namespace vesu {
class Node;
class OffscreenRenderer;
class Scene;
}  // namespace vesu

namespace vesu::testkit {

// Boots the engine headless for a test: a fresh director on the shared
// surface with a frame size and design resolution, optionally an off-screen
// renderer, and fixed-step frames. Touches are given in surface pixels, as a
// host reports them. Destroying the driver tears the director down.
class AppDriver {
public:
    struct Options {
        int frameWidth = 1366;
        int frameHeight = 768;
        // 0: design size = frame size; otherwise the no-border design size.
        float designWidth = 0;
        float designHeight = 0;
        bool draw = false;  // an off-screen renderer, so frames are drawn
    };

    AppDriver();
    explicit AppDriver(const Options& options);
    ~AppDriver();
    AppDriver(const AppDriver&) = delete;
    AppDriver& operator=(const AppDriver&) = delete;

    // Runs the scene and steps one frame so it has entered.
    void run(Scene* scene);
    // Steps n frames of dt seconds (default 1/60).
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps frames of dt until `seconds` have passed.
    void advance(float seconds, float dt = 1.0f / 60.0f);

    void touchBegin(int id, float x, float y);
    void touchMove(int id, float x, float y);
    void touchEnd(int id, float x, float y);
    void touchCancel(int id, float x, float y);
    // Begin, move in steps, end.
    void tap(float x, float y, int id = 0);
    void drag(Point from, Point to, int steps = 10, int id = 0);
    void keyBack();
    void keyMenu();
    void type(const std::string& text);
    void deleteBackward();

    [[nodiscard]] Scene* runningScene() const;
    // Draws the next frame (needs Options::draw) and returns its pixels.
    [[nodiscard]] Image screenshot();
    // The first node with this name under root (depth first), or null.
    [[nodiscard]] static Node* findByName(Node* root, const std::string& name);

private:
    std::unique_ptr<OffscreenRenderer> renderer_;
};

}  // namespace vesu::testkit
