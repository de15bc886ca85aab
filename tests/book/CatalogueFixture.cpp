#include "tests/book/CatalogueFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Classes/CatalogueServer.h"
#include "Classes/SceneManager.h"
#include "engine/gfx/Image.h"

namespace book::testkit {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void writePicture(const std::string& path, vesu::Color4B colour, int width, int height) {
    vesu::Image picture(width, height);
    picture.fill(colour);
    ASSERT_TRUE(picture.saveToFile(path)) << path;
}

std::string entry(int id, const std::string& cover, const std::string& title) {
    std::string name = title.empty() ? "Book " + std::to_string(id) : title;
    // Cover and title go in unescaped, so a quote or backslash in them must already be written as
    // JSON wants it.
    return "{\"ID\": \"" + std::to_string(id) + "\", \"TITLE\": \"" + name + "\", \"IMG_URL\": \"" + cover +
           "\", \"LINK_URL\": \"http://books.example/" + std::to_string(id) +
           "\", \"PACKAGE_NAME\": \"com.example.book" + std::to_string(id) + "\"}";
}

std::string catalogueOf(const std::vector<std::string>& books) {
    std::string text = "[";
    for (size_t i = 0; i < books.size(); ++i) text += (i ? ",\n " : "") + books[i];
    return text + "]";
}

ServerFolder::ServerFolder(const std::string& index, const std::vector<std::string>& covers, int coverWidth,
                           int coverHeight) {
    writeFile(folder.path() + "/index.json", index);
    std::filesystem::create_directories(folder.path() + "/res");
    for (const std::string& cover : covers) writePicture(folder.path() + "/res/" + cover, {70, 140, 200, 255}, coverWidth, coverHeight);
}

bool stepUntilLogged(BookHarness& book, const vesu::testkit::LogCapture& log, const std::vector<std::string>& lines,
                     double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto allLogged = [&] {
        return std::all_of(lines.begin(), lines.end(), [&](const std::string& l) { return log.contains(l); });
    };
    // A cover's response is in when it is logged; it is on disk once the
    // cover writer has stored it and a frame has taken the outcome.
    auto storing = [] { return SceneManager::getInstance() && SceneManager::getInstance()->isStoringCovers(); };
    while (!allLogged() || storing()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        book.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    book.step();
    return true;
}

SceneManager* launchAgainst(BookHarness& book, const vesu::testkit::LogCapture& log, const std::string& url,
                            const std::vector<std::string>& awaited) {
    // Set before the launch, so that requests made while booting go to this address.
    CatalogueServer::setBaseUrl(url);
    book.launch();
    std::vector<std::string> lines = {"GET VESU UPDATE completed"};
    lines.insert(lines.end(), awaited.begin(), awaited.end());
    // EXPECT rather than ASSERT, which cannot stand in a function that returns a value; the
    // manager is returned even after a timeout.
    EXPECT_TRUE(stepUntilLogged(book, log, lines)) << "no answer from " << url;
    return SceneManager::getInstance();
}

}  // namespace book::testkit
