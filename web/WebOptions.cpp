/*
 * Turns a flat list of flag and value pairs into the settings the host runs with. parseWebOptions
 * takes the pairs in order and writes each accepted value straight into the caller's options, so
 * after a failure the earlier pairs stay applied. Both helpers check a value in full before they
 * store it.
 */
#include "web/WebOptions.h"

#include <cstdlib>

#include "Classes/SceneTable.h"

namespace vesu::web {

namespace {

bool parseCount(const std::string& text, int& value) {
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // Trailing characters fail ("12x"), but strtol lets leading blanks and a plus sign through; a
    // number too big for long saturates and fails the upper bound.
    if (text.empty() || *end != '\0' || parsed < 1 || parsed > 1000000) return false;
    value = int(parsed);
    return true;
}

bool parseReadThrough(const std::string& mode, WebOptions& options) {
    // Splits at the first dash: "en-curl-x" gives the turn "curl-x" and is refused.
    const size_t dash = mode.find('-');
    if (dash == std::string::npos) return false;
    const std::string language = mode.substr(0, dash), turn = mode.substr(dash + 1);
    if ((language != "en" && language != "id") || (turn != "curl" && turn != "button")) return false;
    options.readThrough = true;
    options.book.readThrough = true;
    options.book.bookClock = true;
    options.book.language = language;
    options.book.turn = turn;
    options.book.readThroughOut = "/tmp/read-through";
    return true;
}

}  // namespace

bool parseWebOptions(const std::vector<std::string>& args, WebOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        bool ok = true;
        if (flag == "--language") {
            ok = value == "en" || value == "id";
            // The read-through's language wins in either order: given earlier it blocks this
            // store, given later it overwrites it.
            if (ok && !options.readThrough) options.book.language = value;
        } else if (flag == "--catalogue-url") {
            options.book.catalogueUrl = value;
        } else if (flag == "--stop-at") {
            ok = parseCount(value, options.stopAtFrame);
        } else if (flag == "--scene") {
            SceneList scene;
            ok = SceneTable::sceneFromName(value, scene) && SceneTable::find(scene);
            if (ok) options.book.scene = scene;
        } else if (flag == "--read-through") {
            ok = parseReadThrough(value, options);
        } else {
            error = "unknown flag " + flag;
            return false;
        }
        if (!ok) {
            error = "bad value for " + flag + ": " + value;
            return false;
        }
    }
    return true;
}

}  // namespace vesu::web
