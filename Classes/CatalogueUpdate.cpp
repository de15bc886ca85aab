/*
 * Works out what a newly served catalogue changes: which covers to request, which places are new
 * and whether the text needs saving. apply() cuts and parses the body, lets compare() describe the
 * differences as indexes into the fresh list, then turns those indexes into cover names. The names
 * are copied out before the fresh list is moved into the caller's catalogue. Nothing is kept here
 * between calls.
 */
#include "Classes/CatalogueUpdate.h"

#include <algorithm>

#include "Classes/CatalogueJson.h"
#include "engine/base/Log.h"

using vesu::Log;

namespace {

// A failed parse and a valid empty array both return an empty list, so the caller cannot tell them
// apart.
std::vector<DLCListProperties> readFresh(const std::string& text) {
    CatalogueJson::Result read;
    std::string error;
    if (!CatalogueJson::read(text, read, error)) {
        Log::info("ERROR: reading input\n");
        Log::error("CATALOGUE: the server's catalogue is unreadable (%s); it counts as empty", error.c_str());
        return {};
    }
    Log::info("GOT THE JSON DATA\nSIZE : %d", read.elementCount);
    for (const std::string& id : read.ids) Log::info("ID: %s", id.c_str());
    return std::move(read.entries);
}

}  // namespace

CatalogueUpdate::Comparison CatalogueUpdate::compare(const std::vector<DLCListProperties>& stored,
                                                     const std::vector<DLCListProperties>& fresh) {
    Comparison result;
    int n = static_cast<int>(fresh.size());
    int m = static_cast<int>(stored.size());
    Log::info("DOWNLOADED DATA SIZE: %d", n);
    Log::info("OWNED DATA SIZE: %d", m);
    // A shorter list replaces the stored one whole: every fresh entry is new.
    bool replaced = n < m;
    // With 3 stored and 5 fresh, firstNew is 3 and newCount 2, so places 3 and 4 are new; with 5
    // stored and 3 fresh, places 0 to 2 are. An empty fresh list gives newCount 0 and leaves
    // changed false, so nothing is saved.
    result.firstNew = replaced ? 0 : m;
    result.newCount = replaced ? n : n - m;
    // Here the fresh list has at least m entries, so both indexes are valid. A book inserted at
    // the front shifts the rest, and each is then compared with its former neighbour.
    for (int i = 0; !replaced && i < m; ++i) {
        const DLCListProperties& was = stored[size_t(i)];
        const DLCListProperties& now = fresh[size_t(i)];
        if (was.ID != now.ID) {
            Log::info("NEW ID: %d", now.ID);
            result.changed = true;
        }
        if (was.TITLE != now.TITLE) {
            Log::info("NEW TITLE: %s", now.TITLE.c_str());
            result.changed = true;
        }
        if (was.IMG_URL != now.IMG_URL) {
            Log::info("NEW IMAGE: %s", now.IMG_URL.c_str());
            result.downloads.push_back(i);
            result.pictureChanged = result.changed = true;
        }
        if (was.LINK_URL != now.LINK_URL) {
            Log::info("NEW LINK: %s", now.LINK_URL.c_str());
            result.changed = true;
        }
        if (was.PACKAGE_NAME != now.PACKAGE_NAME) {
            Log::info("NEW PACKAGE NAME: %s", now.PACKAGE_NAME.c_str());
            result.changed = true;
        }
    }
    if (result.newCount > 0) {
        Log::info("NEW DATA AVAILABLE");
        for (int k = 0; k < result.newCount; ++k) {
            Log::info("REGISTERING IMAGE INDEX %d FOR DOWNLOAD", result.firstNew + k);
            result.downloads.push_back(result.firstNew + k);
        }
        result.changed = true;
    }
    return result;
}

CatalogueUpdate::Result CatalogueUpdate::apply(const std::string& body,
                                               std::vector<DLCListProperties>& catalogue,
                                               std::string& catalogueText, std::vector<int>& newEntries) {
    std::string text = CatalogueJson::cutAfterLastBracket(body);
    std::vector<DLCListProperties> fresh = readFresh(text);
    Comparison comparison = compare(catalogue, fresh);
    // Appended without clearing: places from earlier calls stay until the caller removes them.
    for (int k = 0; k < comparison.newCount; ++k) newEntries.push_back(comparison.firstNew + k);

    Result result;
    if (comparison.newCount > 0 || comparison.pictureChanged) {
        Log::info("NEW IMAGES AVAILABLE!: %d",
                  static_cast<int>(std::count_if(comparison.downloads.begin(), comparison.downloads.end(),
                                                 [](int index) { return index < kMaxCovers; })));
        for (int index : comparison.downloads) {
            // With 28 stored and 33 fresh, places 28 and 29 are requested and 30 to 32 skipped,
            // though newEntries received all five.
            if (index >= kMaxCovers) continue;
            const std::string& name = fresh[size_t(index)].IMG_URL;
            Log::info("DOWNLOADING: %s", name.c_str());
            result.downloads.push_back(name);
        }
    }
    if (comparison.changed) {
        Log::info("SAVING NEW DATA");
        catalogueText = text;
        result.save = true;
    }
    // Whatever changed, what is held now is the fresh list (an unreadable
    // response empties it without touching the file).
    catalogue = std::move(fresh);
    return result;
}
