#pragma once

#include "Classes/SceneManager.h"
#include "engine/director/Application.h"

// The book's application object: the launch sequence, and what happens when
// the app leaves and re-enters the foreground. One per process.
class BookApplication : public vesu::Application {
public:
    // The splash hands over to `afterSplash` (the cover in the book; the
    // desktop program can ask for another scene that is already built).
    explicit BookApplication(SceneList afterSplash = SceneList::MainMenu) : afterSplash_(afterSplash) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

protected:
    // Called once the stored settings are read and before the title card is
    // built, so a host's own choices (a language, a turning mode) show from its first frame.
    virtual void applyHostSettings(SceneManager& manager) { (void)manager; }

private:
    SceneList afterSplash_;
};
