/*
 * Builds the one concrete application behind the base pointer, so callers need only Application.
 */
#include "desktop/ApplicationFactory.h"

#include "desktop/DesktopBookApplication.h"

namespace vesu::desktop {

std::unique_ptr<Application> createApplication(const DesktopOptions& options) {
    return std::make_unique<DesktopBookApplication>(options);
}

}  // namespace vesu::desktop
