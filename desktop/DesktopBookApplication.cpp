#include "desktop/DesktopBookApplication.h"

#include "Classes/CatalogueServer.h"
#include "Classes/SceneManager.h"
#include "desktop/DesktopOptions.h"
#include "engine/platform/FileUtils.h"

namespace vesu::desktop {

DesktopBookApplication::DesktopBookApplication(const DesktopOptions& options)
    : BookApplication(options.scene), language_(options.language), readAlong_(options.readAlong) {
    FileUtils& files = FileUtils::getInstance();
    files.setSearchRoots({VESU_ASSETS_DIR});
    if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);
    FileUtils::createDirectories(files.getWritablePath());
    if (!options.catalogueUrl.empty()) CatalogueServer::setBaseUrl(options.catalogueUrl);
}

bool DesktopBookApplication::applicationDidFinishLaunching() {
    if (!BookApplication::applicationDidFinishLaunching()) return false;
    SceneManager* manager = SceneManager::getInstance();
    if (!language_.empty()) manager->setApplicationLanguage(language_ == "id" ? Indonesian : English);
    if (!readAlong_.empty()) manager->setReadAlong(readAlong_ == "on");
    if (!language_.empty() || !readAlong_.empty()) manager->saveAppData();
    return true;
}

}  // namespace vesu::desktop
