/*
 * Tracks the newest application object and maps its launch result to an exit code.
 */
#include "engine/director/Application.h"

namespace vesu {

namespace {
Application* gApplication = nullptr;
}

Application::Application() { gApplication = this; }

Application::~Application() {
    // A newer instance stays registered when an older one is destroyed.
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace vesu
