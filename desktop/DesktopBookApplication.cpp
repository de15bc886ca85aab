/*
 * Prepares the book for the desktop: the constructor settles where files are read and written and
 * which catalogue server is asked, and a later hook stores the reader's choices from the command
 * line. Empty options leave the stored settings alone.
 */
#include "desktop/DesktopBookApplication.h"

#include "Classes/CatalogueServer.h"
#include "Classes/SceneManager.h"
#include "desktop/DesktopOptions.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace vesu::desktop {

DesktopBookApplication::DesktopBookApplication(const DesktopOptions& options)
    : BookApplication(options.scene), language_(options.language), readAlong_(options.readAlong), turn_(options.turn) {
    FileUtils& files = FileUtils::getInstance();
    vesu::Log::info("DESKTOP: assets from %s", options.assetsDir.c_str());
    files.setSearchRoots({options.assetsDir});
    // Must come before the folder is created below, or the default folder would be made instead of
    // the named one.
    if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);
    FileUtils::createDirectories(files.getWritablePath());
    if (!options.catalogueUrl.empty()) {
        CatalogueServer::setBaseUrl(options.catalogueUrl);
    } else if (options.installed) {
        // The build's address is the makers' test server, of no use on a
        // reader's machine: an installed book asks none unless told one.
        CatalogueServer::setBaseUrl("");
        vesu::Log::info("DESKTOP: no catalogue address given (--catalogue-url or VESUTARVOK_CATALOGUE_URL); "
                        "the shelf asks no server");
    }
}

void DesktopBookApplication::applyHostSettings(SceneManager& manager) {
    // CommandLine lets only "en" and "id" through, so whatever is not "id" here is English.
    if (!language_.empty()) manager.setApplicationLanguage(language_ == "id" ? Indonesian : English);
    if (!readAlong_.empty()) manager.setReadAlong(readAlong_ == "on");
    if (!turn_.empty()) manager.setManualFlipPage(turn_ == "curl");
    // Saved once after all three, and not at all when no choice was given.
    if (!language_.empty() || !readAlong_.empty() || !turn_.empty()) manager.saveAppData();
}

}  // namespace vesu::desktop
