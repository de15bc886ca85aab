#pragma once

#include "engine/director/Application.h"

// The book's application object: the launch sequence, and what happens when
// the app leaves and re-enters the foreground. One per process.
class BookApplication : public vesu::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
