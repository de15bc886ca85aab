#pragma once

#include <memory>

#include "desktop/DesktopOptions.h"

namespace vesu {
class Application;
}

namespace vesu::desktop {

// Makes the application the desktop program runs: the book. Never null.
[[nodiscard]] std::unique_ptr<Application> createApplication(const DesktopOptions& options);

}  // namespace vesu::desktop
