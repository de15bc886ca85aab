#include "desktop/ApplicationFactory.h"

#include "desktop/demo/DemoApplication.h"

namespace vesu::desktop {

std::unique_ptr<Application> createApplication(const DesktopOptions& options) {
    // The data folder and language in `options` are for the book's application.
    return std::make_unique<DemoApplication>();
}

}  // namespace vesu::desktop
