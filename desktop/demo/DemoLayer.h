#pragma once

#include <map>

#include "engine/scene/Layer.h"

namespace vesu {
class Label;
class Scene;
}  // namespace vesu

namespace vesu::desktop {

// The scene the desktop program shows until the book exists: a sky, a sun
// that rolls across it and back leaving a trail of petals, a bobbing title,
// a burst of sparks and a star wherever a finger (or the mouse) goes down,
// and a trail of stars where it drags. Back and menu key
// presses are shown in a status line. Engine thread only.
class DemoLayer : public Layer {
public:
    // A scene holding one demo layer; null on failure.
    static Scene* scene();
    static DemoLayer* create();

    // Public for createZeroed(); use create().
    DemoLayer() = default;
    bool init() override;

    void onTouchesBegan(const TouchSet& touches) override;
    void onTouchesMoved(const TouchSet& touches) override;
    void onTouchesEnded(const TouchSet& touches) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;

    // How many stars have been scattered so far (the status line shows it too).
    [[nodiscard]] int getStarsSpawned() const { return starsSpawned_; }

private:
    void addBackground();
    void addSun();
    void addTitle();
    void addStatusLine();
    void spawnStar(const Point& at);
    void spawnBurst(const Point& at);
    void showStatus(const char* what);

    Label* status_ = nullptr;  // a child
    std::map<int, Point> lastStarAt_;  // by touch id, while the touch is down
    int starsSpawned_ = 0;
    int backPresses_ = 0;
    int menuPresses_ = 0;
};

}  // namespace vesu::desktop
