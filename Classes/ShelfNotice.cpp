/*
 * Decides whether an empty shelf needs its line and builds it: isWanted looks at the book count
 * and the catalogue address, textFor picks the wording, and addTo hangs the label on a parent.
 */
#include "Classes/ShelfNotice.h"

#include "Classes/CatalogueServer.h"
#include "Classes/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"

namespace {

constexpr const char* kFont = "fonts/Andika-Regular.ttf";
constexpr float kFontSize = 56;
constexpr int kNoticeZ = 4;  // over the wall and its shelves
const vesu::Color3B kInk(92, 58, 36);  // the shelf's wood, darker

}  // namespace

std::string ShelfNotice::textFor(applicationLanguage language) {
    // English is the fallback for each language value other than Indonesian.
    return language == Indonesian ? kIndonesian : kEnglish;
}

// Both must hold: one book, or a set address with no books yet, keeps the line away.
bool ShelfNotice::isWanted(int books) { return books == 0 && CatalogueServer::getBaseUrl().empty(); }

vesu::Node* ShelfNotice::addTo(vesu::Node* parent, applicationLanguage language) {
    if (!parent) return nullptr;
    vesu::Label* line = vesu::Label::create(textFor(language), kFont, kFontSize);
    if (!line) {
        vesu::Log::error("LIBRARY: cannot make the line \"%s\"", textFor(language).c_str());
        return nullptr;
    }
    line->setColor(kInk);
    line->setPosition(VisibleRect::center());
    parent->addChild(line, kNoticeZ);
    vesu::Log::info("LIBRARY: no books and no catalogue server; showing \"%s\"", textFor(language).c_str());
    return line;
}
