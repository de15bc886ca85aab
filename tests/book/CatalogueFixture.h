#pragma once

#include <string>
#include <vector>

#include "engine/gfx/Color.h"
#include "tests/book/BookHarness.h"
#include "tests/support/LogCapture.h"

class SceneManager;

namespace book::testkit {

// What the catalogue tests serve and check: catalogue texts, pictures and
// the folder the project's catalogue server serves.

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
// A plain 24 x 18 picture, PNG or JPEG by the name.
void writePicture(const std::string& path, vesu::Color4B colour, int width = 24, int height = 18);

// Book `id` with a cover, a web link and a package of its own.
std::string entry(int id, const std::string& cover, const std::string& title = "");
// A JSON array of the entries.
std::string catalogueOf(const std::vector<std::string>& books);

// What the server serves: index.json and res/ with a picture for every name given.
struct ServerFolder {
    DataFolder folder;
    // The covers are pictures of coverWidth x coverHeight pixels.
    ServerFolder(const std::string& index, const std::vector<std::string>& covers, int coverWidth = 24,
                 int coverHeight = 18);
    [[nodiscard]] const std::string& path() const { return folder.path(); }
};

// Steps the book's frames (the HTTP client's handlers run in them) until
// every line is logged and no cover is being stored, or the time is up.
bool stepUntilLogged(BookHarness& book, const vesu::testkit::LogCapture& log, const std::vector<std::string>& lines,
                     double seconds = 10);

// Boots the book against the server and waits for the catalogue's answer and the awaited lines.
SceneManager* launchAgainst(BookHarness& book, const vesu::testkit::LogCapture& log, const std::string& url,
                            const std::vector<std::string>& awaited = {});

}  // namespace book::testkit
