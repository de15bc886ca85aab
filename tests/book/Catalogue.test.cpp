// The catalogue of other books against the project's own catalogue server:
// the first fetch, the comparison with the cached copy, the covers, the
// restart and foreground refreshes, and every fault mode of the server.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "Classes/BookApplication.h"
#include "Classes/CatalogueJson.h"
#include "Classes/CatalogueServer.h"
#include "Classes/CoverFile.h"
#include "Classes/SceneManager.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/gfx/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "tests/book/BookHarness.h"
#include "tests/book/CatalogueFixture.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/LocalCatalogueServer.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/LogCapture.h"

using book::testkit::BookHarness;
using book::testkit::catalogueOf;
using book::testkit::entry;
using book::testkit::launchAgainst;
using book::testkit::readFile;
using book::testkit::ServerFolder;
using book::testkit::stepUntilLogged;
using book::testkit::writeFile;
using book::testkit::writePicture;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;
using book::testkit::LocalCatalogueServer;
using vesu::testkit::FaultyFileSystem;
using vesu::testkit::LogCapture;
namespace fs = std::filesystem;

namespace {

// The book's data folder inside a sandbox that must hold nothing else, so a
// write beside or above the data folder shows.
struct Sandbox {
    DataFolder root;
    // Reads root.path(), so `root` has to stay declared before it: members are initialised in the
    // order of their declaration.
    std::string data = root.path() + "/data";
    // Made up front, so a test can put cached files in the folder before any book starts.
    Sandbox() { fs::create_directories(data); }
    // Looks only at the entries directly under root. The iterator builds its paths from the same
    // root.path() that `data` begins with, so the data folder itself compares equal and is left
    // out.
    [[nodiscard]] std::vector<std::string> strays() const {
        std::vector<std::string> found;
        for (const auto& item : fs::directory_iterator(root.path()))
            if (item.path() != data) found.push_back(item.path().string());
        return found;
    }
    // Bare names, sorted because a directory is listed in no particular order; tests can then
    // compare them with a literal list or with an earlier call.
    [[nodiscard]] std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(data))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A cached catalogue with all its covers on disk.
    void cache(const std::string& text, const std::vector<std::string>& covers) const {
        // The covers are written as real pictures, since an empty file would count as a missing
        // cover and be requested again.
        writeFile(data + "/dlc.txt", text);
        for (const std::string& cover : covers) writePicture(data + "/" + cover, {240, 200, 60, 255});
    }
};

// Frames for a moment of real time: long enough for a request that was sent to arrive.
void stepAWhile(BookHarness& book, int milliseconds = 300) {
    // The default 300 ms makes 60 rounds of one frame and a 5 ms sleep. The sleep gives the server
    // real time to answer, and the frames let the book take the answer in. Useful where a test
    // expects that nothing happens, as there is then no log line to wait for.
    for (int i = 0; i < milliseconds / 5; ++i) {
        book.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Keeps the catalogue's order, so comparing the result also checks the position of each cover.
std::vector<std::string> coversOf(const SceneManager* manager) {
    std::vector<std::string> covers;
    for (const DLCListProperties& entry : manager->getCatalogue()) covers.push_back(entry.IMG_URL);
    return covers;
}

// Serves as the cached copy in several tests. kFour begins with the same three entries, so against
// this cache only its index 3 is new.
const std::string kThree = catalogueOf({entry(1, "alpha.png"), entry(2, "beta.jpg"), entry(3, "gamma.png")});
// The same three and one more at the end.
const std::string kFour =
    catalogueOf({entry(1, "alpha.png"), entry(2, "beta.jpg"), entry(3, "gamma.png"), entry(4, "delta.png")});

}  // namespace

// Begins with an empty data folder, so all three entries must count as new and all three covers
// must be fetched. The names end in .png, .jpg and .PNG to show how the stored format follows from
// the name.
TEST(Catalogue, AFirstStartFetchesTheCatalogueAndEveryCover) {
    const std::string served =
        catalogueOf({entry(1, "alpha.png"), entry(2, "beta.jpg"), entry(3, "GAMMA.PNG")});
    // The added newline must not reach the disk: dlc.txt is compared below with `served`, which
    // lacks it.
    ServerFolder server(served + "\n", {"alpha.png", "beta.jpg", "GAMMA.PNG"});
    LocalCatalogueServer catalogue(server.path());
    Sandbox sandbox;
    // The book runs in a process of its own, so what it holds in memory and logs is checked in
    // here, while files and requests are checked after it has ended.
    inFreshProcess([&] {
        LogCapture log;
        BookHarness book(sandbox.data);
        SceneManager* manager = launchAgainst(
            book, log, catalogue.url(), {"alpha.png completed", "beta.jpg completed", "GAMMA.PNG completed"});
        EXPECT_TRUE(log.contains("SAVING TO PATH = \n" + sandbox.data + "/dlc.txt \n"))
            << "created empty at start";
        EXPECT_EQ(coversOf(manager), (std::vector<std::string>{"alpha.png", "beta.jpg", "GAMMA.PNG"}));
        EXPECT_EQ(manager->getCatalogue()[1].ID, 2);
        // New entries are positions counted from 0 and not IDs: position 0 holds the book with ID
        // 1.
        EXPECT_EQ(manager->getNewEntries(), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(manager->getConnectionStatus(), Connected);
        EXPECT_TRUE(log.contains("NEW IMAGES AVAILABLE!: 3"));
    });
    EXPECT_EQ(readFile(sandbox.data + "/dlc.txt"), served) << "the text as served, cut after its last ]";
    // A JPEG file begins with the bytes FF D8, so this looks at the content and not at the name.
    EXPECT_EQ(readFile(sandbox.data + "/beta.jpg").substr(0, 2), "\xFF\xD8")
        << "a .jpg name is stored as JPEG";
    // A PNG file carries the letters PNG in its second to fourth byte, hence the offset of 1.
    EXPECT_EQ(readFile(sandbox.data + "/GAMMA.PNG").substr(1, 3), "PNG") << "\".png\" in any case is PNG";
    // The catalogue has to be the first request, because the cover names are known only from its
    // text.
    EXPECT_EQ(catalogue.requests().front(), "/dlc/index.php?device=android");
    EXPECT_TRUE(sandbox.strays().empty());
}

// Each case starts with kThree on disk. A fourth entry at the end is new and its cover is fetched.
// A changed cover at position 1 is fetched without making the book new. Two entries against three
// make both new, and both covers are fetched again although they are on disk.
TEST(Catalogue, AFreshCatalogueIsComparedWithTheCachedOneByPosition) {
    struct Case {
        const char* what;
        std::string served;
        // In alphabetical order, since the requests are sorted before they are compared with this
        // list.
        std::vector<std::string> downloads;
        std::vector<int> newEntries;
        // Whether dlc.txt is replaced. A changed title is enough for that, even when there is no
        // cover to fetch.
        bool rewritten;
    };
    const Case cases[] = {
        {"one more at the end", kFour, {"delta.png"}, {3}, true},
        {"the second cover changed",
         catalogueOf({entry(1, "alpha.png"), entry(2, "beta2.png"), entry(3, "gamma.png")}),
         {"beta2.png"},
         {},
         true},
        {"a shorter list: every entry is new",
         catalogueOf({entry(1, "alpha.png"), entry(2, "beta.jpg")}),
         {"alpha.png", "beta.jpg"},
         {0, 1},
         true},
        {"a changed title and link only",
         catalogueOf({entry(1, "alpha.png"), entry(2, "beta.jpg", "Renamed"), entry(3, "gamma.png")}),
         {},
         {},
         true},
        {"the same catalogue", kThree, {}, {}, false},
    };
    // Server, sandbox and process are made anew for each case, so no request or file carries over
    // to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerFolder server(c.served, {"alpha.png", "beta.jpg", "beta2.png", "gamma.png", "delta.png"});
        LocalCatalogueServer catalogue(server.path());
        Sandbox sandbox;
        sandbox.cache(kThree, {"alpha.png", "beta.jpg", "gamma.png"});
        // Taken before the start, so the last case can show that the file was left alone and not
        // merely written again with the same bytes.
        auto before = fs::last_write_time(sandbox.data + "/dlc.txt");
        inFreshProcess([&] {
            LogCapture log;
            BookHarness book(sandbox.data);
            std::vector<std::string> awaited;
            for (const std::string& name : c.downloads) awaited.push_back(name + " completed");
            SceneManager* manager = launchAgainst(book, log, catalogue.url(), awaited);
            // The awaited lines cover just the expected downloads. These further frames give an
            // unexpected one time to reach the server, where coverRequests() would show it.
            stepAWhile(book);
            EXPECT_EQ(manager->getNewEntries(), c.newEntries);
            EXPECT_EQ(log.contains("SAVING NEW DATA"), c.rewritten);
            EXPECT_EQ(manager->getConnectionStatus(), Connected);
            // Counts the books in the served text by their opening braces, which gives 4 for
            // kFour.
            EXPECT_EQ(manager->getCatalogue().size(),
                      size_t(std::count(c.served.begin(), c.served.end(), '{')));
        });
        // The order in which covers are requested is not part of what is tested here.
        std::vector<std::string> requested = catalogue.coverRequests();
        std::sort(requested.begin(), requested.end());
        EXPECT_EQ(requested, c.downloads);
        EXPECT_EQ(readFile(sandbox.data + "/dlc.txt"), c.rewritten ? c.served : kThree);
        if (!c.rewritten) {
            EXPECT_EQ(fs::last_write_time(sandbox.data + "/dlc.txt"), before) << "not touched";
        }
    }
}

// In the first process delta.png is new against the cache and stays new after a return to the
// foreground. The second process starts from the file the first one stored, which already lists
// four books, so it reports none as new.
TEST(Catalogue, NewBooksStayNewUntilTheRestartAndTheForegroundAsksAgain) {
    ServerFolder server(kFour, {"alpha.png", "beta.jpg", "gamma.png", "delta.png"});
    LocalCatalogueServer catalogue(server.path());
    Sandbox sandbox;
    sandbox.cache(kThree, {"alpha.png", "beta.jpg", "gamma.png"});
    inFreshProcess([&] {
        LogCapture log;
        BookHarness book(sandbox.data);
        SceneManager* manager = launchAgainst(book, log, catalogue.url(), {"delta.png completed"});
        EXPECT_EQ(manager->getNewEntries(), (std::vector<int>{3}));
        // Back from the background: the cache is read again, a lost cover is
        // asked for again, and the catalogue is requested anew.
        fs::remove(sandbox.data + "/beta.jpg");
        // Without this, the lines awaited below could be the ones left from the launch.
        log.clear();
        vesu::Application::getInstance()->applicationWillEnterForeground();
        // Expected with no frame run in between: the missing cover is noticed within the
        // foreground call itself.
        EXPECT_TRUE(log.contains("IMAGE IS NOT AVAILABLE! RE-DOWNLOADING = beta.jpg"));
        EXPECT_TRUE(stepUntilLogged(book, log, {"GET VESU UPDATE completed", "beta.jpg completed"}));
        EXPECT_EQ(manager->getNewEntries(), (std::vector<int>{3})) << "still new during this run";
    });
    // Copied before the second process starts, so the two catalogue requests counted are those of
    // the launch and of the return to the foreground.
    std::vector<std::string> requests = catalogue.requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/dlc/index.php?device=android"), 2);
    EXPECT_TRUE(fs::exists(sandbox.data + "/beta.jpg"));
    inFreshProcess([&] {
        LogCapture log;
        BookHarness book(sandbox.data);
        SceneManager* manager = launchAgainst(book, log, catalogue.url());
        EXPECT_TRUE(log.contains("LIST DATA SIZE: 4\n"));
        EXPECT_TRUE(manager->getNewEntries().empty()) << "after a restart the file already holds it";
    });
    // The list covers both processes. The second added nothing to it, because beta.jpg was back on
    // disk by then.
    EXPECT_EQ(catalogue.coverRequests(), (std::vector<std::string>{"delta.png", "beta.jpg"}));
}

// Runs three processes: one that fetches a catalogue holding the book's own entry, one that reads
// the same text back from the cache, and one that fetches entries whose links are null.
TEST(Catalogue, TheBooksOwnEntryAndNullLinksAreReadAsTheCatalogueSays) {
    ServerFolder server(kThree, {"alpha.png", "beta.jpg", "gamma.png"});
    // The second argument selects a mode of the server. This one adds an element to the three of
    // kThree: the log reports a size of 4 while the catalogue keeps 3 entries.
    LocalCatalogueServer own(server.path(), "own-package");
    LocalCatalogueServer nulls(server.path(), "null-links");
    Sandbox first, second;
    inFreshProcess([&] {
        LogCapture log;
        BookHarness book(first.data);
        SceneManager* manager = launchAgainst(book, log, own.url(), {"gamma.png completed"});
        EXPECT_EQ(coversOf(manager), (std::vector<std::string>{"alpha.png", "beta.jpg", "gamma.png"}));
        EXPECT_EQ(manager->getNewEntries(), (std::vector<int>{0, 1, 2}));
        EXPECT_TRUE(log.contains("GOT THE JSON DATA\nSIZE : 4"));
    });
    EXPECT_EQ(own.coverRequests().size(), 3u) << "no cover for the book itself";
    EXPECT_NE(readFile(first.data + "/dlc.txt").find(CatalogueJson::kOwnPackage), std::string::npos)
        << "the file keeps the text as it came";
    // Uses the first data folder again, so the stored text, own entry included, is read back; the
    // entry has to be left out on this path as well.
    inFreshProcess([&] {
        LogCapture log;
        BookHarness book(first.data);
        EXPECT_EQ(launchAgainst(book, log, own.url())->getCatalogue().size(), 3u)
            << "left out when read back too";
    });
    inFreshProcess([&] {
        LogCapture log;
        BookHarness book(second.data);
        SceneManager* manager = launchAgainst(book, log, nulls.url());
        ASSERT_EQ(manager->getCatalogue().size(), 3u);
        // A null link or package name is held as the text "null" and not as an empty string. The
        // third entry, checked after the loop, still has its real link.
        for (int i : {0, 1}) {
            EXPECT_EQ(manager->getCatalogue()[size_t(i)].LINK_URL, "null");
            EXPECT_EQ(manager->getCatalogue()[size_t(i)].PACKAGE_NAME, "null");
        }
        EXPECT_EQ(manager->getCatalogue()[2].LINK_URL, "http://books.example/3");
    });
}

// Each fault of the server leaves the cached catalogue, its covers and the
// book's other files as they were, writes nothing outside the data folder and
// says what happened in one line.
TEST(Catalogue, EveryServerFaultLeavesTheCacheIntact) {
    struct Case {
        const char* fault;
        const char* line;      // the line that names the fault
        size_t heldAfterward;  // entries held in memory afterwards
        // True once the server has answered with success, even if the text is unreadable; with the
        // other faults the status stays NotTested.
        bool connected;
    };
    const Case cases[] = {
        {"down", "error buffer: Couldn't connect to server", 3, false},
        {"404", "error buffer: HTTP status 404", 3, false},
        {"500", "error buffer: HTTP status 500", 3, false},
        {"stall", "error buffer: Timeout was reached", 3, false},
        {"huge", "error buffer: body exceeds the limit of 16777216 bytes", 3, false},
        // A successful answer that cannot be read counts as an empty catalogue
        // in memory; the file and the shelf keep the cached one.
        {"no-bracket", "ERROR: reading input\n", 0, true},
        {"not-json", "ERROR: reading input\n", 0, true},
        {"deep", "ERROR: reading input\n", 0, true},
    };
    // Serves kFour while the cache holds kThree, so an answer that slipped through would show as a
    // new entry, a rewritten dlc.txt or a request for delta.png.
    ServerFolder server(kFour, {"alpha.png", "beta.jpg", "gamma.png", "delta.png"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        LocalCatalogueServer catalogue(server.path(), c.fault);
        Sandbox sandbox;
        sandbox.cache(kThree, {"alpha.png", "beta.jpg", "gamma.png"});
        writeFile(sandbox.data + "/profile_pic.png", "the child's photo");
        writeFile(sandbox.data + "/settings.json", "{}");  // the book writes it at its first scene change
        // Taken after the photo and the settings are in place, so the same list is expected at the
        // end; a leftover temporary or an extra cover would change it.
        std::vector<std::string> filesBefore = sandbox.files();
        inFreshProcess([&] {
            // A client with short time-outs, so the stalled server is given up quickly.
            vesu::HttpClient client(vesu::HttpClientOptions{500, 1500});
            CatalogueServer::setClient(&client);
            // This client belongs to the test, so the test also has its finished requests
            // delivered once per frame.
            vesu::Director::getInstance()->addFrameHook("catalogue test client",
                                                        [&] { client.dispatchCompletions(); });
            LogCapture log;
            BookHarness book(sandbox.data);
            SceneManager* manager = launchAgainst(book, log, catalogue.url());
            stepAWhile(book);
            EXPECT_TRUE(log.contains(c.line));
            EXPECT_EQ(manager->getCatalogue().size(), c.heldAfterward);
            EXPECT_EQ(manager->getConnectionStatus(), c.connected ? Connected : NotTested);
            EXPECT_TRUE(manager->getNewEntries().empty());
            // Both the hook and the pointer held by CatalogueServer refer to the local `client`,
            // so they are taken back before the block ends and destroys it.
            vesu::Director::getInstance()->removeFrameHook("catalogue test client");
            CatalogueServer::setClient(nullptr);
        });
        EXPECT_EQ(readFile(sandbox.data + "/dlc.txt"), kThree);
        EXPECT_EQ(readFile(sandbox.data + "/profile_pic.png"), "the child's photo");
        EXPECT_EQ(sandbox.files(), filesBefore);
        EXPECT_TRUE(catalogue.coverRequests().empty());
        EXPECT_TRUE(sandbox.strays().empty());
    }
}

TEST(Catalogue, TextAfterTheArrayIsIgnoredAndNotStored) {
    // Only delta.png is put on the server, because the other three covers are already in the
    // cache.
    ServerFolder server(kFour, {"delta.png"});
    LocalCatalogueServer catalogue(server.path(), "trailing-text");
    Sandbox sandbox;
    sandbox.cache(kThree, {"alpha.png", "beta.jpg", "gamma.png"});
    inFreshProcess([&] {
        LogCapture log;
        BookHarness book(sandbox.data);
        SceneManager* manager = launchAgainst(book, log, catalogue.url(), {"delta.png completed"});
        EXPECT_EQ(manager->getCatalogue().size(), 4u);
        EXPECT_EQ(manager->getNewEntries(), (std::vector<int>{3}));
    });
    // The file ends at the last bracket of the array and therefore equals kFour, without the text
    // the server put after it.
    EXPECT_EQ(readFile(sandbox.data + "/dlc.txt"), kFour);
}

// Cover names that would leave the data folder, land on the book's own files
// or change the request are never asked for nor written; their books stay in
// the catalogue without a cover.
TEST(Catalogue, CoversWithUnsafeNamesAreNeitherRequestedNorWritten) {
    // The folder's own catalogue is empty; the entries seen below come from the server's mode.
    ServerFolder server("[]", {});
    for (const char* fault : {"traversal", "reserved"}) {
        SCOPED_TRACE(fault);
        LocalCatalogueServer catalogue(server.path(), fault);
        Sandbox sandbox;
        // Both files exist before the start, so a cover stored over one of them would change its
        // bytes.
        writeFile(sandbox.data + "/profile_pic.png", "the child's photo");
        writeFile(sandbox.data + "/settings.json", "{\"username\": \"Ayu\"}");
        inFreshProcess([&] {
            LogCapture log;
            BookHarness book(sandbox.data);
            // fine.png is the last entry and the only one with an acceptable name. Its arrival
            // shows that the refused names before it did not stop the rest.
            SceneManager* manager = launchAgainst(book, log, catalogue.url(), {"fine.png completed"});
            stepAWhile(book);
            const auto& entries = manager->getCatalogue();
            // back() and the subtraction below need entries to work on, and two of them mean that
            // at least one name was refused.
            ASSERT_GE(entries.size(), 2u);
            EXPECT_EQ(entries.back().IMG_URL, "fine.png");
            EXPECT_EQ(log.count("is not a plain file name"), entries.size() - 1) << "one line for each";
        });
        EXPECT_EQ(catalogue.coverRequests(), (std::vector<std::string>{"fine.png"}));
        EXPECT_EQ(readFile(sandbox.data + "/profile_pic.png"), "the child's photo");
        // The book may write its settings again, so only the beginning is compared: the key
        // follows the opening brace, at index 1.
        EXPECT_EQ(readFile(sandbox.data + "/settings.json").find("\"username\""), 1u);
        EXPECT_EQ(sandbox.files(),
                  (std::vector<std::string>{"dlc.txt", "fine.png", "profile_pic.png", "settings.json"}));
        EXPECT_TRUE(sandbox.strays().empty());
        // Lies outside the sandbox, where strays() cannot see it.
        EXPECT_FALSE(fs::exists("/tmp/outside.png"));
    }
}

TEST(Catalogue, ACoverThatFailsLeavesNoPictureUnderItsName) {
    // bad.png is text, odd.gif has no format to store, missing.png is not on the server,
    // and kept.png, already on disk, comes back broken.
    const std::string served = catalogueOf({entry(1, "bad.png"), entry(2, "odd.gif"), entry(3, "missing.png"),
                                            entry(4, "kept.png"), entry(5, "good.png")});
    // Only good.png is made by the fixture; odd.gif, bad.png and kept.png are written by hand
    // below, and missing.png is left out.
    ServerFolder server(served, {"good.png"});
    std::string picture = readFile(server.path() + "/res/good.png");
    writeFile(server.path() + "/res/odd.gif", picture);
    writeFile(server.path() + "/res/bad.png", "not a picture at all");
    // The first half of a valid PNG begins like a picture, so only decoding it shows that it is
    // broken.
    writeFile(server.path() + "/res/kept.png", picture.substr(0, picture.size() / 2));
    LocalCatalogueServer catalogue(server.path());
    Sandbox sandbox;
    // The cached list decides why each cover is requested. Positions 0 to 2 match the served list,
    // but their files are not on disk. Position 3 changes from old.png to kept.png, so kept.png is
    // fetched although a file of that name exists. Position 4 lies past the end of the cached
    // list.
    sandbox.cache(
        catalogueOf({entry(1, "bad.png"), entry(2, "odd.gif"), entry(3, "missing.png"), entry(4, "old.png")}),
        {});
    writePicture(sandbox.data + "/kept.png", {1, 2, 3, 255});
    std::string keptBefore = readFile(sandbox.data + "/kept.png");
    inFreshProcess([&] {
        LogCapture log;
        BookHarness book(sandbox.data);
        launchAgainst(book, log, catalogue.url(),
                      {"good.png completed", "kept.png completed", "missing.png completed"});
        stepUntilLogged(book, log, {"bad.png completed", "odd.gif completed"});
        EXPECT_TRUE(log.contains("FAILED SAVE bad.png to " + sandbox.data + "/bad.png"));
        EXPECT_TRUE(log.contains("FAILED SAVE odd.gif to " + sandbox.data + "/odd.gif"));
        EXPECT_TRUE(log.contains("FAILED SAVE kept.png to " + sandbox.data + "/kept.png"));
        EXPECT_TRUE(log.contains("error buffer: HTTP status 404"));
    });
    EXPECT_EQ(readFile(sandbox.data + "/kept.png"), keptBefore) << "the old picture stays whole";
    // The three covers that failed without an earlier file leave nothing behind, neither an empty
    // file nor a temporary.
    EXPECT_EQ(sandbox.files(), (std::vector<std::string>{"dlc.txt", "good.png", "kept.png"}));
}

// A shorter catalogue makes every cover come again, over the ones on disk.
TEST(Catalogue, AFailingDiskKeepsTheCachedCatalogueAndCoversByteForByte) {
    ServerFolder server(kThree, {"alpha.png", "beta.jpg", "gamma.png"});
    LocalCatalogueServer catalogue(server.path());
    // Each kind of fault gets a fresh sandbox, so what one fault does cannot hide what the next
    // one does.
    for (FaultyFileSystem::Fault fault : vesu::testkit::kEveryWriteFault) {
        SCOPED_TRACE(FaultyFileSystem::nameOf(fault));
        Sandbox sandbox;
        sandbox.cache(kFour, {"alpha.png", "beta.jpg", "gamma.png", "delta.png"});
        // Holds the bytes of dlc.txt and the four covers, read before the faulty disk is
        // installed.
        std::map<std::string, std::string> before;
        for (const std::string& name : sandbox.files()) before[name] = readFile(sandbox.data + "/" + name);
        inFreshProcess([&] {
            // The disk is limited to the data folder and installed before the harness exists, so
            // that the book's first writes meet it too. Being declared first, it is also destroyed
            // last, after the book and the log.
            FaultyFileSystem disk(fault, sandbox.data + "/");
            vesu::FileUtils::getInstance().setFileSystemCalls(disk);
            LogCapture log;
            BookHarness book(sandbox.data);
            // The "completed" line tells that the request ended, not that the cover was stored, so
            // it can be awaited here although each save fails.
            launchAgainst(book, log, catalogue.url(), {"alpha.png completed", "beta.jpg completed", "gamma.png completed"});
            for (const char* cover : {"alpha.png", "beta.jpg", "gamma.png"})
                EXPECT_TRUE(log.contains(std::string("FAILED SAVE ") + cover + " to " + sandbox.data + "/" + cover));
            EXPECT_TRUE(log.contains("CANNOT CREATE FILE PATH = \n" + sandbox.data + "/dlc.txt \n"));
            // FileUtils must not be left with a reference to `disk`, which is destroyed at the end
            // of this block.
            vesu::FileUtils::getInstance().setFileSystemCalls(vesu::FileSystemCalls::real());
        });
        for (const auto& [name, bytes] : before) EXPECT_EQ(readFile(sandbox.data + "/" + name), bytes) << name;
        // The loop above compares the files that were there before; the count shows that none was
        // added.
        EXPECT_EQ(sandbox.files().size(), before.size()) << "no temporary left behind";
    }
}

TEST(Catalogue, ACoverThatWasNotWrittenIsFetchedAgainAtTheNextStart) {
    ServerFolder server(kFour, {"alpha.png", "beta.jpg", "gamma.png", "delta.png"});
    LocalCatalogueServer catalogue(server.path());
    Sandbox sandbox;
    sandbox.cache(kThree, {"alpha.png", "beta.jpg", "gamma.png"});
    inFreshProcess([&] {
        // The fault is limited to delta.png, so dlc.txt is still saved. This gives the state the
        // test is about: a stored list that names a cover missing from the disk.
        FaultyFileSystem disk(FaultyFileSystem::Fault::NoSpaceMidway, sandbox.data + "/delta.png");
        vesu::FileUtils::getInstance().setFileSystemCalls(disk);
        LogCapture log;
        BookHarness book(sandbox.data);
        launchAgainst(book, log, catalogue.url(), {"delta.png completed"});
        EXPECT_TRUE(log.contains("FAILED SAVE delta.png to " + sandbox.data + "/delta.png"));
        vesu::FileUtils::getInstance().setFileSystemCalls(vesu::FileSystemCalls::real());
    });
    // The stored list now equals the served one, so comparing them at the next start finds nothing
    // to fetch. Only the check for missing covers can ask for delta.png again.
    EXPECT_EQ(readFile(sandbox.data + "/dlc.txt"), kFour);
    EXPECT_FALSE(fs::exists(sandbox.data + "/delta.png"));
    inFreshProcess([&] {
        LogCapture log;
        BookHarness book(sandbox.data);
        launchAgainst(book, log, catalogue.url(), {"delta.png completed"});
        EXPECT_TRUE(log.contains("IMAGE IS NOT AVAILABLE! RE-DOWNLOADING = delta.png"));
    });
    // Loading the picture shows that it can be decoded, which the mere presence of a file would
    // not.
    EXPECT_FALSE(vesu::Image::loadFromFile(sandbox.data + "/delta.png").isEmpty());

    // An empty file, as an earlier build left after a failed write, is no cover either.
    writeFile(sandbox.data + "/delta.png", "");
    inFreshProcess([&] {
        LogCapture log;
        BookHarness book(sandbox.data);
        launchAgainst(book, log, catalogue.url(), {"delta.png completed"});
        EXPECT_TRUE(log.contains("IMAGE IS NOT AVAILABLE! RE-DOWNLOADING = delta.png"));
    });
    EXPECT_FALSE(vesu::Image::loadFromFile(sandbox.data + "/delta.png").isEmpty());
}

TEST(Catalogue, CoversAreFetchedForTheFirstThirtyBooksOnly) {
    std::vector<std::string> books, covers;
    // Forty books go well past the limit: book30.png, at index 29, is the last cover to be fetched
    // and book31.png, at index 30, the first that is not.
    for (int id = 1; id <= 40; ++id) {
        covers.push_back("book" + std::to_string(id) + ".png");
        books.push_back(entry(id, covers.back()));
    }
    const std::string served = catalogueOf(books);
    ServerFolder server(served, covers);
    LocalCatalogueServer catalogue(server.path());
    Sandbox sandbox;
    // The second start reads the stored list of forty. If the limit did not hold there too, books
    // 31 to 40 would look like books with lost covers and be requested.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "next start");
        inFreshProcess([&] {
            LogCapture log;
            BookHarness book(sandbox.data);
            // The first start waits for the last cover within the limit; the second has no
            // download to wait for.
            SceneManager* manager = launchAgainst(book, log, catalogue.url(), start == 0 ? std::vector<std::string>{"book30.png completed"} : std::vector<std::string>{});
            stepAWhile(book);
            EXPECT_EQ(manager->getCatalogue().size(), 40u) << "every book keeps its place";
            // Index 35 is the thirty-sixth book: its entry is kept whole although its cover is not
            // fetched.
            EXPECT_EQ(manager->getCatalogue()[35].IMG_URL, "book36.png");
            EXPECT_FALSE(log.contains("RE-DOWNLOADING")) << "the books past thirty are not asked again";
        });
    }
    // Holds the requests of both starts, so the comparison below also shows that the second start
    // asked for no cover.
    std::vector<std::string> asked = catalogue.coverRequests();
    std::sort(asked.begin(), asked.end());
    std::vector<std::string> first(covers.begin(), covers.begin() + 30);
    // Text order differs from the order of the IDs, with book10.png before book2.png, so both
    // lists have to be sorted in the same way.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(asked, first);
    EXPECT_EQ(readFile(sandbox.data + "/dlc.txt"), served) << "the stored list is the catalogue as served";
    EXPECT_FALSE(fs::exists(sandbox.data + "/book31.png"));
}

// Records the thread each file of the data folder is written from.
class WriterThreads : public vesu::FileSystemCalls {
public:
    explicit WriterThreads(std::string folder) : folder_(std::move(folder)) {}
    int open(const std::string& path, int flags, int mode, int& fd) override {
        // The access mode is a field of several bits, so it is masked out before it is compared.
        // rfind with position 0 matches only at the start, which makes it a test for the folder
        // prefix.
        if ((flags & O_ACCMODE) != O_RDONLY && path.rfind(folder_, 0) == 0) {
            // Files may be opened from several threads at once, and they all share this map.
            std::lock_guard<std::mutex> lock(mutex_);
            // A path opened for writing more than once keeps the thread that opened it last.
            threads_[path] = std::this_thread::get_id();
        }
        // Files outside the folder and reads go through here as well, so the book's files are
        // handled as usual.
        return real().open(path, flags, mode, fd);
    }
    std::thread::id of(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_[path];
    }

private:
    std::string folder_;
    std::mutex mutex_;
    std::map<std::string, std::thread::id> threads_;
};

TEST(Catalogue, LargeCoversAreReducedToTheShelfsNeedOffTheEngineThread) {
    const std::string served = catalogueOf({entry(1, "wide.png"), entry(2, "tall.jpg"), entry(3, "small.png")});
    // The fixture makes only small.png. The two large covers need sizes of their own and are saved
    // into the served folder below, before the server starts.
    ServerFolder server(served, {"small.png"});
    vesu::Image wide(3000, 2000), tall(1100, 2100);
    wide.fill({200, 80, 40, 255});
    tall.fill({40, 80, 200, 255});
    ASSERT_TRUE(wide.saveToFile(server.path() + "/res/wide.png"));
    ASSERT_TRUE(tall.saveToFile(server.path() + "/res/tall.jpg"));
    LocalCatalogueServer catalogue(server.path());
    Sandbox sandbox;
    inFreshProcess([&] {
        // Installed before the harness, and put back to the real calls before this object is
        // destroyed.
        WriterThreads threads(sandbox.data + "/");
        vesu::FileUtils::getInstance().setFileSystemCalls(threads);
        LogCapture log;
        BookHarness book(sandbox.data);
        launchAgainst(book, log, catalogue.url(), {"wide.png completed", "tall.jpg completed", "small.png completed"});
        // This thread runs the book's frames and is therefore the engine thread that the writers
        // are compared with.
        for (const char* cover : {"wide.png", "tall.jpg", "small.png"})
            EXPECT_NE(threads.of(sandbox.data + "/" + cover + ".tmp"), std::this_thread::get_id()) << cover;
        vesu::FileUtils::getInstance().setFileSystemCalls(vesu::FileSystemCalls::real());
    });
    // The proportions are kept: 3000 x 2000 is divided by 3, with 666.67 rounded to 667, and 1100
    // x 2100 is divided by 4. small.png shows that a small cover is not enlarged to the size of
    // the others.
    const struct {
        const char* name;
        int width, height;
    } stored[] = {{"wide.png", 1000, 667}, {"tall.jpg", 275, 525}, {"small.png", 24, 18}};
    for (const auto& cover : stored) {
        vesu::Image picture = vesu::Image::loadFromFile(sandbox.data + "/" + cover.name);
        EXPECT_EQ(picture.getWidth(), cover.width) << cover.name;
        EXPECT_EQ(picture.getHeight(), cover.height) << cover.name;
    }
}

// Every file the book keeps in its data folder is one a cover may not take.
TEST(Catalogue, NoCoverNameMayBeAFileOfTheBook) {
    ServerFolder server(kThree, {"alpha.png", "beta.jpg", "gamma.png"});
    LocalCatalogueServer catalogue(server.path());
    Sandbox sandbox;
    inFreshProcess([&] {
        LogCapture log;
        // Runs with the off-screen renderer, which render textures need, because the profile
        // picture is made and saved in this run.
        BookHarness book(sandbox.data, 1366, 768, true);
        launchAgainst(book, log, catalogue.url(), {"gamma.png completed"});
        vesu::Sprite* photo = SceneManager::getInstance()->getProfilePic();
        ASSERT_NE(photo, nullptr);
        // Saving explicitly puts the photo and the settings on disk, so the loop below has the
        // book's own files to look at as well as the covers.
        SceneManager::getInstance()->saveImage();
        SceneManager::getInstance()->saveAppData();
    });
    // Goes by what is really on disk: another file that the book writes during this run fails the
    // test until isBookFile knows its name. The covers are checked the other way round, as names
    // that must stay allowed.
    for (const std::string& name : sandbox.files()) {
        bool cover = name == "alpha.png" || name == "beta.jpg" || name == "gamma.png";
        EXPECT_EQ(CoverFile::isBookFile(name), !cover) << name;
    }
    // Without these two checks the loop could pass simply because the files were not written.
    EXPECT_TRUE(fs::exists(sandbox.data + "/profile_pic.png"));
    EXPECT_TRUE(fs::exists(sandbox.data + "/settings.json"));
}

// Dots within a longer name are accepted, as in "a..b.png"; the bare names "." and ".." are not.
// Refused besides are separators, characters with a meaning in a URL, blanks and control
// characters, and the book's own files in any letter case, together with their .tmp and .damaged-N
// forms.
TEST(CoverFile, OnlyPlainFileNamesAreCovers) {
    for (const char* name :
         {"alpha.png", "Book1.png", "cover-2.JPG", "sampul_buku.jpg", "ÿ.png", "..png", "a..b.png"})
        EXPECT_TRUE(CoverFile::isPlainFileName(name)) << name;
    // One of these literals is split after \x7f because the b that follows is a hexadecimal digit
    // and would otherwise be read as part of the escape.
    for (const char* name : {"",
                             ".",
                             "..",
                             "../a.png",
                             "a/b.png",
                             "/a.png",
                             "a\\b.png",
                             "a?b.png",
                             "a#b.png",
                             "a%2e.png",
                             "a b.png",
                             "a\tb.png",
                             "a\nb.png",
                             "a\x7f"
                             "b.png",
                             "dlc.txt",
                             "DLC.TXT",
                             "dlc.txt.tmp",
                             "profile_pic.png",
                             "Profile_Pic.PNG",
                             "profile_pic.png.tmp",
                             "profile_pic.png.damaged-1",
                             "dlc.txt.damaged-2",
                             "settings.json",
                             "settings.json.tmp",
                             "settings.json.damaged-3",
                             "settings.json.tmp.damaged-1"})
        EXPECT_FALSE(CoverFile::isPlainFileName(name)) << name;
}

TEST(CoverFile, TheFormatFollowsTheName) {
    EXPECT_EQ(CoverFile::formatOf("a.png"), CoverFile::Format::Png);
    EXPECT_EQ(CoverFile::formatOf("a.PnG"), CoverFile::Format::Png);
    EXPECT_EQ(CoverFile::formatOf("a.png.bak"), CoverFile::Format::Png) << "contains, not ends with";
    EXPECT_EQ(CoverFile::formatOf("a.jpg"), CoverFile::Format::Jpeg);
    // Such a name passes isPlainFileName, as "cover-2.JPG" does above, but has no format to be
    // stored in.
    EXPECT_EQ(CoverFile::formatOf("a.JPG"), CoverFile::Format::None) << "only \".png\" is taken in any case";
    EXPECT_EQ(CoverFile::formatOf("a.jpeg"), CoverFile::Format::None);
    EXPECT_EQ(CoverFile::formatOf("a.gif"), CoverFile::Format::None);
}

TEST(CatalogueJson, TheIdIsTheNumberItsTextBeginsWith) {
    // Leading blanks and a sign are accepted, then digits up to the first other character, so
    // "12abc" gives 12; text without digits in front gives 0. Values beyond the range of int stop
    // at its nearest limit. The lowest one is written as a subtraction because 2147483648 does not
    // fit an int.
    const std::pair<const char*, int> cases[] = {{"12", 12},
                                                 {"12abc", 12},
                                                 {"-7", -7},
                                                 {"+3", 3},
                                                 {" 5", 5},
                                                 {"abc", 0},
                                                 {"", 0},
                                                 {"true", 0},
                                                 {"99999999999", 2147483647},
                                                 {"-99999999999", -2147483647 - 1}};
    for (const auto& [text, id] : cases) EXPECT_EQ(CatalogueJson::leadingNumber(text), id) << text;
}

// Of the six elements only the last is kept. The others are a number, a string, an object whose ID
// is a number and not text, one without an ID, and one whose link is an array.
TEST(CatalogueJson, ElementsThatCannotBeReadAreLeftOut) {
    CatalogueJson::Result read;
    std::string error;
    ASSERT_TRUE(CatalogueJson::read(R"([1, "x", {"ID": 5, "TITLE": "t", "IMG_URL": "n.png"},
        {"TITLE": "no id", "IMG_URL": "n.png"}, {"ID": "2", "TITLE": "t", "IMG_URL": "n.png", "LINK_URL": [1]},
        /* comments are allowed */ {"ID": "7x", "TITLE": true, "IMG_URL": null, "PACKAGE_NAME": false}])",
                                    read, error))
        << error;
    // Counts the elements of the array before any is left out, which is why it can differ from the
    // number of entries.
    EXPECT_EQ(read.elementCount, 6);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].ID, 7);
    // The ID's text is kept as it came, beside the number read from its beginning.
    EXPECT_EQ(read.ids[0], "7x");
    // Booleans turn into their text. A null IMG_URL becomes an empty string, while a LINK_URL that
    // is absent becomes "null".
    EXPECT_EQ(read.entries[0].TITLE, "true");
    EXPECT_EQ(read.entries[0].IMG_URL, "");
    EXPECT_EQ(read.entries[0].LINK_URL, "null");
    EXPECT_EQ(read.entries[0].PACKAGE_NAME, "false");
    EXPECT_FALSE(CatalogueJson::read(R"({"ID": "1"})", read, error)) << "not an array";
    // The cut goes by the last closing bracket anywhere in the text, so a bracket in the trailing
    // words moves it: "[2]" is kept here and only " more" is dropped.
    EXPECT_EQ(CatalogueJson::cutAfterLastBracket("[1] text [2] more"), "[1] text [2]");
    EXPECT_EQ(CatalogueJson::cutAfterLastBracket("no bracket"), "");
}
