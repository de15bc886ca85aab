// Feeds arbitrary bytes to the catalogue's response handling as the body of a
// successful catalogue response: reading and comparing it with a held
// catalogue, the covers it asks for, the covers written and the catalogue
// file saved, all in a scratch data folder. Nothing may crash, leak or read
// out of bounds, and nothing may be written but dlc.txt and plain cover names
// inside the data folder.
//
// Input: one byte choosing how many of three held entries there are, the
// response body, then optionally a NUL byte and the bytes served as every
// cover (a small PNG when absent).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/CatalogueJson.h"
#include "Classes/CatalogueUpdate.h"
#include "Classes/CoverFile.h"
#include "engine/base/Log.h"
#include "engine/gfx/Image.h"
#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {

struct Sandbox {
    std::string root;    // holds only the data folder
    std::string folder;  // the data folder
    std::vector<char> picture;
    std::vector<DLCListProperties> held;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "catalogue fuzz: %s\n", what);
    std::abort();
}

Sandbox& sandbox() {
    static Sandbox box = [] {
        vesu::Log::setSink([](vesu::Log::Level, const std::string&) {});
        char pattern[] = "/tmp/vesu-catalogue-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) fail("no scratch folder");
        Sandbox made;
        made.root = pattern;
        made.folder = made.root + "/data";
        fs::create_directory(made.folder);
        vesu::Image dot(2, 2);
        dot.fill({200, 80, 60, 255});
        std::string png = made.root + "/dot.png";
        std::string bytes;
        if (!dot.saveToFile(png) || !vesu::FileUtils::readFile(png, bytes))
            fail("cannot make the cover picture");
        fs::remove(png);
        made.picture.assign(bytes.begin(), bytes.end());
        CatalogueJson::Result read;
        std::string error;
        CatalogueJson::read(R"([{"ID":"1","TITLE":"A","IMG_URL":"a.png","LINK_URL":"x","PACKAGE_NAME":"p.a"},
                                {"ID":"2","TITLE":"B","IMG_URL":"b.jpg","LINK_URL":null},
                                {"ID":"3","TITLE":"C","IMG_URL":"c.png","PACKAGE_NAME":"p.c"}])",
                            read, error);
        made.held = read.entries;
        return made;
    }();
    return box;
}

void checkFolder(const Sandbox& box, const std::vector<std::string>& downloads) {
    for (const auto& item : fs::directory_iterator(box.root))
        if (item.path().filename() != "data") fail("a file was written beside the data folder");
    for (const auto& item : fs::directory_iterator(box.folder)) {
        std::string name = item.path().filename().string();
        if (name == "dlc.txt") continue;
        if (!item.is_regular_file()) fail("something other than a file in the data folder");
        if (!CoverFile::isPlainFileName(name)) fail("a cover was written under a name that is not plain");
        bool asked = false;
        for (const std::string& download : downloads) asked = asked || download == name;
        if (!asked) fail("a file nobody asked for");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Sandbox& box = sandbox();
    std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    size_t split = input.find('\0');
    std::string body = input.substr(0, split);
    std::vector<char> cover = box.picture;
    if (split != std::string::npos) cover.assign(input.begin() + long(split) + 1, input.end());

    std::vector<DLCListProperties> catalogue(box.held.begin(), box.held.begin() + data[0] % 4);
    std::string text = "held";
    std::vector<int> newEntries;
    CatalogueUpdate::Result update = CatalogueUpdate::apply(body, catalogue, text, newEntries);

    for (const DLCListProperties& entry : catalogue)
        if (entry.PACKAGE_NAME == CatalogueJson::kOwnPackage) fail("the book's own entry was kept");
    for (int index : newEntries)
        if (index < 0 || size_t(index) >= catalogue.size()) fail("a new entry outside the catalogue");
    if (update.save != (text != "held")) fail("the text changed without a save, or the other way round");
    if (update.save && text != CatalogueJson::cutAfterLastBracket(body))
        fail("the saved text is not the cut body");

    for (const std::string& name : update.downloads) {
        bool written = CoverFile::write(box.folder, name, cover);
        if (written && !CoverFile::isPlainFileName(name)) fail("wrote a cover that is not a plain name");
    }
    if (update.save && !vesu::FileUtils::writeFileAtomically(box.folder + "/dlc.txt", text))
        fail("cannot save the catalogue");
    checkFolder(box, update.downloads);

    std::error_code ignored;
    for (const auto& item : fs::directory_iterator(box.folder)) fs::remove_all(item.path(), ignored);
    return 0;
}
