// The shelf of an installed book given no catalogue address: no bare wall,
// but a friendly line in the reader's language.
#include "Classes/ShelfNotice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Classes/CatalogueServer.h"
#include "Classes/Library.h"
#include "Classes/SceneManager.h"
#include "engine/director/Director.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"
#include "engine/scene/Label.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/support/LogCapture.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;

namespace {

// The labels the shelf itself holds (the notice is its only one).
std::vector<std::string> shelfLines(Library* shelf) {
    std::vector<std::string> lines;
    // Children are visited in their stored order, and anything that is not a Label is passed over.
    // Labels nested deeper are not found, so an empty result means that no line hangs directly on
    // the shelf.
    for (vesu::Node* child : shelf->getChildren())
        if (auto* label = dynamic_cast<vesu::Label*>(child)) lines.push_back(label->getString());
    return lines;
}

}  // namespace

TEST(ShelfNotice, AnEmptyShelfWithNoCatalogueServerSaysMoreBooksAreComing) {
    const struct {
        const char* name;
        applicationLanguage language;
        const char* server;
        // Compared whole with what shelfLines returns: an empty list demands that the notice is
        // absent, and a single entry allows no second label beside it.
        std::vector<std::string> lines;
    } cases[] = {
        {"english", English, "", {"More books are coming"}},
        {"indonesian", Indonesian, "", {"Buku lain segera hadir"}},
        {"a server is set", English, "http://127.0.0.1:9", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder data;
        inFreshProcess([&] {
            vesu::testkit::LogCapture log;
            BookHarness book(data.path(), 1366, 768, true);
            // The address and the language are both set before the switch to the shelf, so the
            // page already finds them when it is built.
            CatalogueServer::setBaseUrl(c.server);
            book.launch();
            SceneManager::getInstance()->setApplicationLanguage(c.language);
            SceneManager::getInstance()->switchPage(SceneList::Library, TransitionList::None, false);
            book.step(3);
            Library* shelf = Library::getInstance();
            ASSERT_NE(shelf, nullptr);
            EXPECT_EQ(shelfLines(shelf), c.lines);
            // Both sides are booleans, so one line covers both directions: with an empty address
            // the request must be missing from the log, and with an address it must be there.
            EXPECT_EQ(log.contains("GET VESU UPDATE"), c.server[0] != '\0') << "a shelf without a server asks none";
            if (const char* folder = std::getenv("VESU_PAGE_SHOTS")) {
                EXPECT_TRUE(book.drawnFrame().saveToFile(std::string(folder) + "/shelf-" + c.name + ".png"));
            }
        });
    }
}
