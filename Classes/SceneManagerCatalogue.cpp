// SceneManager: the catalogue of the maker's other books, cached in the data
// folder and refreshed from the catalogue server.
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/CatalogueJson.h"
#include "Classes/CatalogueServer.h"
#include "Classes/CatalogueUpdate.h"
#include "Classes/CoverFile.h"
#include "Classes/CoverWriter.h"
#include "Classes/FileOperation.h"
#include "Classes/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"

using vesu::Log;

namespace {

// Starts with a slash because it is appended directly to the data folder path.
constexpr const char* kCatalogueFile = "/dlc.txt";
constexpr const char* kCatalogueTag = "GET VESU UPDATE";

bool isReadableFile(const std::string& path) {
    // The error_code overload makes a missing or unreachable path come back as false instead of
    // throwing.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// An empty file is no picture: an earlier build could leave one after a failed write.
bool hasCoverFile(const std::string& path) {
    std::error_code ignored;
    // The size is asked for only after the path is known to be a regular file.
    return isReadableFile(path) && std::filesystem::file_size(path, ignored) > 0;
}

void logRefusedCover(const std::string& name) {
    Log::error(
        "CATALOGUE: cover \"%s\" is not a plain file name; it is neither requested nor written, and its "
        "book stays without a cover",
        name.c_str());
}

// The first lines of both handlers; false when there is nothing more to do.
bool reportResponse(vesu::HttpResponse* response) {
    if (!response) return false;
    // The conditional yields a temporary string, whose life the const reference extends to the end
    // of the function.
    const std::string& tag = response->getRequest() ? response->getRequest()->getTag() : std::string();
    if (!tag.empty()) Log::info("%s completed", tag.c_str());
    // A failed request ends here for both handlers, so the catalogue, the stored covers and the
    // connection status stay as they were.
    if (!response->isSucceeded()) {
        Log::info("response failed");
        Log::info("error buffer: %s", response->getErrorText().c_str());
        return false;
    }
    return true;
}

}  // namespace

// Rebuilds catalogue_ from the cached file and requests the covers that are missing on disk. It
// runs again on each return to the foreground, so it has to cope with a list that is already
// filled.
void SceneManager::load() {
    std::string folder = FileOperation::getFilePath();
    std::string path = folder + kCatalogueFile;
    Log::info("LOADING FROM PATH = \n%s \n", path.c_str());
    std::string content;
    if (!isReadableFile(path) || !vesu::FileUtils::readFile(path, content)) {
        // With no cache to read, the text in memory is written out and catalogue_ is left alone.
        // On a first start that text is still empty, so an empty file is created.
        save();
        return;
    }
    Log::info("read content \n%s \n", content.c_str());
    // The cut text, not the raw file content, is what gets parsed below and what a later save()
    // writes back.
    catalogueText_ = CatalogueJson::cutAfterLastBracket(content);
    Log::info("JSON STRING CONTENT:\n%s \n", catalogueText_.c_str());

    // Cleared before parsing, so a repeated load adds no duplicates; an unreadable cache leaves
    // the list empty.
    catalogue_.clear();
    CatalogueJson::Result read;
    std::string error;
    if (!CatalogueJson::read(catalogueText_, read, error)) {
        Log::info("ERROR: reading input\n");
        // An empty cache is the normal result of save() before any catalogue has arrived, so it is
        // not reported as an error.
        if (!catalogueText_.empty())
            Log::error("CATALOGUE: the cached catalogue %s is unreadable (%s)", path.c_str(), error.c_str());
    } else {
        Log::info("GOT THE JSON DATA\nSIZE : %d", read.elementCount);
        for (size_t i = 0; i < read.entries.size(); ++i) {
            const DLCListProperties& entry = read.entries[i];
            catalogue_.push_back(entry);
            // The entry is already in the list, so a refused or skipped cover does not remove its
            // book. The name is checked before it is joined to the folder path. The limit counts
            // the entry just added: if kMaxCovers were 3, the fourth book would be the first one
            // whose cover is not fetched.
            if (!CoverFile::isPlainFileName(entry.IMG_URL)) {
                logRefusedCover(entry.IMG_URL);
            } else if (catalogue_.size() > size_t(CatalogueUpdate::kMaxCovers)) {
                Log::info("ID: %s", read.ids[i].c_str());  // past the covers fetched
            } else if (!hasCoverFile(folder + "/" + entry.IMG_URL)) {
                Log::info("IMAGE IS NOT AVAILABLE! RE-DOWNLOADING = %s", entry.IMG_URL.c_str());
                // The request is only sent here; the file appears later, once the response has
                // come in and the cover writer has stored it.
                downloadImage(entry.IMG_URL.c_str());
            } else {
                Log::info("ID: %s", read.ids[i].c_str());
            }
        }
    }
    Log::info("LIST DATA SIZE: %d\n", static_cast<int>(catalogue_.size()));
}

// Writes catalogueText_, not catalogue_, so the text has to be up to date before the call. A
// failed write is logged and the catalogue in memory stays usable.
void SceneManager::save() {
    std::string path = FileOperation::getFilePath() + kCatalogueFile;
    Log::info("SAVING TO PATH = \n%s \n", path.c_str());
    // Written atomically, so a cut-off write never leaves half a catalogue behind.
    if (!vesu::FileUtils::getInstance().getFileWriter().write(path, catalogueText_))
        Log::info("CANNOT CREATE FILE PATH = \n%s \n", path.c_str());
}

void SceneManager::requestUpdate() {
    if (CatalogueServer::getBaseUrl().empty()) {
        Log::info("CATALOGUE: no catalogue server is set; the cached catalogue stays as it is");
        return;
    }
    // The callback captures the manager itself, which must outlive the request; the instance from
    // getInstance() is kept for the whole process.
    auto request = std::make_shared<vesu::HttpRequest>(
        CatalogueServer::getBaseUrl() + CatalogueServer::kCataloguePath, kCatalogueTag,
        [this](vesu::HttpClient* client, vesu::HttpResponse* response) {
            onHttpRequestCompleted(client, response);
        });
    CatalogueServer::getClient().send(std::move(request));
}

void SceneManager::downloadImage(const char* name) {
    if (!name || CatalogueServer::getBaseUrl().empty()) return;
    if (!CoverFile::isPlainFileName(name)) {
        logRefusedCover(name);
        return;
    }
    // The cover's name doubles as the request's tag, which is how the completion handler learns
    // what file name to store the picture under.
    auto request = std::make_shared<vesu::HttpRequest>(
        CatalogueServer::getBaseUrl() + CatalogueServer::kCoverPath + name, name,
        [this](vesu::HttpClient* client, vesu::HttpResponse* response) {
            onDownloadImageRequestCompleted(client, response);
        });
    CatalogueServer::getClient().send(std::move(request));
}

// Merges a received catalogue with the one in memory, asks for the covers this calls for, and
// stores the text if the update says so. The status becomes Connected after any successful
// response, even when nothing needed saving.
void SceneManager::onHttpRequestCompleted(vesu::HttpClient*, vesu::HttpResponse* response) {
    if (!reportResponse(response)) return;
    CatalogueUpdate::Result update =
        CatalogueUpdate::apply(response->getBodyText(), catalogue_, catalogueText_, newEntries_);
    for (const std::string& name : update.downloads) {
        // Checked whole: a NUL inside the name would cut the C string short.
        if (CoverFile::isPlainFileName(name))
            downloadImage(name.c_str());
        else
            logRefusedCover(name);
    }
    if (update.save) save();
    Log::info("\n");
    setConnectionStatus(Connected);
}

void SceneManager::onDownloadImageRequestCompleted(vesu::HttpClient*, vesu::HttpResponse* response) {
    if (!reportResponse(response)) return;
    // This is the name downloadImage() checked and sent as the tag.
    std::string name = response->getRequest() ? response->getRequest()->getTag() : std::string();
    // Decoding a picture of the server's choosing may take long: the cover
    // writer's worker does it, and collectCovers() takes the outcome.
    coverWriter_->write(FileOperation::getFilePath(), name, response->getBody());
}

// Runs every frame through the "covers" hook that init() installs. A failed cover is not retried
// here; the next load() requests it again if no filled file is there.
void SceneManager::collectCovers() {
    for (const CoverWriter::Stored& stored : coverWriter_->collect()) {
        if (!stored.ok) {
            Log::info("FAILED SAVE %s to %s", stored.name.c_str(), stored.path.c_str());
            continue;
        }
        // A shelf built later shows the new picture, not one cached under that name.
        vesu::TextureCache::getInstance().removeTextureForKey(stored.path);
    }
}

// Also answers false while init() has not yet created the writer.
bool SceneManager::isStoringCovers() const { return coverWriter_ && !coverWriter_->isIdle(); }
