/*
 * Turns the program's arguments into DesktopOptions, stopping at the first one it cannot accept
 * and keeping a message that says why. The parser walks the arguments one by one, splits off a
 * value written after '=', and hands each flag to one long chain of cases that checks the value
 * and stores it. The position in the argument list and the split-off value are members, shared
 * between the walk and the step that fetches a flag's value. Rules that involve several flags are
 * checked after the walk, so the order of flags on the command line does not matter. The
 * environment's catalogue address comes last, since it must know whether the flag already gave
 * one.
 */
#include "desktop/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "Classes/SceneTable.h"
#include "engine/platform/HttpClient.h"

namespace vesu::desktop {

namespace {

// The error text of --size spells this limit out as 8192, so the two must change together.
constexpr int kMaxSide = 8192;

// Reads a whole number from low to high, both included. `value` is written only on success, so a
// refused text leaves the option as it was.
bool parseInt(const std::string& text, int low, int high, int& value) {
    // Digits only: strtol alone would also take a sign or leading blanks.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // The whole text must be used up: "120x" stops at the 'x' and is refused. The range is checked
    // while the number is still a long, before it is narrowed to int.
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
    value = int(parsed);
    return true;
}

// The same contract as parseInt, for fractions. The first character may also be a point, so ".5"
// is accepted, while a sign, a blank, "inf" and "nan" are turned away before strtod sees them.
bool parseSeconds(const std::string& text, double low, double high, double& value) {
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return false;
    char* end = nullptr;
    errno = 0;
    double parsed = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !(parsed >= low && parsed <= high)) return false;
    value = parsed;
    return true;
}

// Splits at the first 'x': "1366x768" gives 1366 and 768. "x768" fails on the empty width, and
// "800x600x2" fails because "600x2" is not all digits. The width is already stored when only the
// height is bad.
bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return parseInt(text.substr(0, x), 1, kMaxSide, width) && parseInt(text.substr(x + 1), 1, kMaxSide, height);
}

}  // namespace

// Starts at 1 to skip the program's name. On false, the flags before the bad one have already been
// written to `options`, so the caller should not run with them.
bool CommandLine::parse(int argc, const char* const* argv, DesktopOptions& options) {
    argc_ = argc;
    argv_ = argv;
    error_.clear();
    for (index_ = 1; index_ < argc_; ++index_) {
        std::string flag = argv_[index_];
        // Cleared for each argument, or the value of an earlier --size=800x600 would be handed to
        // the next flag that wants one.
        hasInlineValue_ = false;
        size_t equals = flag.find('=');
        // Only arguments starting with "--" are split, and at the first '=', so --script=a=b.txt
        // names the file a=b.txt. A value given as its own argument may hold '=' too: takeValue()
        // steps past it, and it never gets here.
        if (flag.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue_ = flag.substr(equals + 1);
            hasInlineValue_ = true;
            flag.resize(equals);
        }
        if (!applyFlag(flag, options)) return false;
    }
    // These checks compare with the defaults and do not record which flags were seen. Naming a
    // default outright therefore passes: --scene MainMenu goes with --read-through, and --reads 1
    // is accepted without it. A changed default in DesktopOptions must be changed here as well.
    if (options.readThrough && (!options.scriptPath.empty() || options.scene != SceneList::MainMenu))
        return fail("--read-through reads the book from its start by itself: no --script or --scene with it");
    if (!options.readThrough && (options.reads != 1 || options.hasExtraTouches))
        return fail("--reads and --extra-touches are for the read-through: give --read-through with them");
    if (!options.sceneSheetPath.empty() &&
        (options.readThrough || !options.scriptPath.empty() || options.scene != SceneList::MainMenu))
        return fail("--scene-sheet opens every scene by itself: no --read-through, --script or --scene with it");
    if (options.renderer == "gles" && options.headless)
        return fail("--renderer gles draws in a window: headless runs draw off-screen in software");
    if (options.drawEvery != 1 && !options.headless) return fail("--draw-every is for headless runs: give --headless with it");
    // An exact comparison with the default: 0.016667 differs from 1.0 / 60, so it counts as given
    // and needs --headless.
    if (options.frameSeconds != 1.0 / 60 && !options.headless)
        return fail("--frame-seconds is for headless runs: give --headless with it");
    return true;
}

// Handles one flag, with any "=value" already cut off. Each path that returns false has gone
// through fail(), directly or in a helper, so the message is set.
bool CommandLine::applyFlag(const std::string& flag, DesktopOptions& options) {
    std::string value;
    bool* onOff = flag == "--help" || flag == "-h" ? &options.help
                : flag == "--headless"             ? &options.headless
                : flag == "--read-through"         ? &options.readThrough
                : flag == "--book-clock"           ? &options.bookClock
                                                   : nullptr;
    if (onOff) {
        // A switch can only be turned on: --headless=no is refused, not read as off.
        if (hasInlineValue_) return fail(flag + " takes no value");
        *onOff = true;
        return true;
    }
    if (flag == "--size") {
        // The && and || carry the error handling here and in the cases below: with no value,
        // takeValue() has set its message and the rest is skipped; with a bad value, fail() sets
        // the message and returns the false that ends the chain.
        return takeValue(flag, value) &&
               (parseSize(value, options.width, options.height) ||
                fail("--size wants WIDTHxHEIGHT in pixels, each 1 to 8192, not '" + value + "'"));
    }
    if (flag == "--frames") {
        return takeValue(flag, value) && (parseInt(value, 1, 100000000, options.frames) ||
                                          fail("--frames wants a whole number of frames above 0, not '" + value + "'"));
    }
    if (flag == "--reads") {
        return takeValue(flag, value) &&
               (parseInt(value, 1, 10000, options.reads) || fail("--reads wants a number of reads, 1 to 10000, not '" + value + "'"));
    }
    if (flag == "--draw-every") {
        return takeValue(flag, value) && (parseInt(value, 1, 600, options.drawEvery) ||
                                          fail("--draw-every wants a number of frames, 1 to 600, not '" + value + "'"));
    }
    if (flag == "--frame-seconds") {
        return takeValue(flag, value) &&
               (parseSeconds(value, 0.001, 1.0, options.frameSeconds) ||
                fail("--frame-seconds wants the seconds a frame advances, 0.001 to 1, not '" + value + "'"));
    }
    if (flag == "--extra-touches") {
        // Parsed into an int first because the option is unsigned; the upper limit is the largest
        // 32-bit int, so the conversion keeps the number.
        int seed = 0;
        if (!takeValue(flag, value)) return false;
        if (!parseInt(value, 0, 2147483647, seed)) return fail("--extra-touches wants a seed, a whole number 0 or more, not '" + value + "'");
        options.hasExtraTouches = true;
        options.extraTouchesSeed = unsigned(seed);
        return true;
    }
    if (flag == "--language") {
        if (!takeValue(flag, value)) return false;
        // Checked before storing, as DesktopBookApplication tests for one word and takes whatever
        // else is not empty as the other choice. A third language needs a change there too; the
        // same goes for --read-along and --turn.
        if (value != "en" && value != "id") return fail("--language is en or id, not '" + value + "'");
        options.language = value;
        return true;
    }
    if (flag == "--read-along") {
        if (!takeValue(flag, value)) return false;
        if (value != "on" && value != "off") return fail("--read-along is on or off, not '" + value + "'");
        options.readAlong = value;
        return true;
    }
    if (flag == "--turn") {
        if (!takeValue(flag, value)) return false;
        if (value != "curl" && value != "button") return fail("--turn is curl or button, not '" + value + "'");
        options.turn = value;
        return true;
    }
    if (flag == "--renderer") {
        if (!takeValue(flag, value)) return false;
        if (value != "sdl" && value != "gles") return fail("--renderer is sdl or gles, not '" + value + "'");
        options.renderer = value;
        return true;
    }
    if (flag == "--scene") return takeValue(flag, value) && applyScene(value, options.scene);
    if (flag == "--catalogue-url") return takeValue(flag, value) && applyCatalogueUrl(flag, value, options);
    std::string* path = flag == "--screenshot" ? &options.screenshotPath
                      : flag == "--script"     ? &options.scriptPath
                      : flag == "--data-dir"   ? &options.dataDir
                      : flag == "--read-through-out" ? &options.readThroughOut
                      : flag == "--scene-sheet" ? &options.sceneSheetPath
                                               : nullptr;
    // The value goes straight into the option. An empty one, as from --script=, is refused because
    // an empty path elsewhere means that the flag was not given.
    if (path) return takeValue(flag, *path) && (!path->empty() || fail(flag + " needs a non-empty path"));
    // Reached only when no case above matched, so the leading dash merely picks the wording: a
    // mistyped flag or a stray word.
    if (flag.rfind("-", 0) == 0) return fail("unknown flag '" + flag + "'");
    return fail("unexpected argument '" + flag + "'");
}

// Call it after parse(), which fills the address this looks at. An unset variable is no error, but
// one set to an empty text is still checked like any other value.
bool CommandLine::applyEnvironment(const char* catalogueUrl, DesktopOptions& options) {
    if (!options.catalogueUrl.empty() || !catalogueUrl) return true;  // the flag wins
    return applyCatalogueUrl(kCatalogueUrlVariable, catalogueUrl, options);
}

// `source` is the flag or the variable's name, so the message points at the place the bad address
// came from.
bool CommandLine::applyCatalogueUrl(const std::string& source, const std::string& value, DesktopOptions& options) {
    if (!HttpClient::isWellFormedUrl(value))
        return fail(source + " wants an http:// or https:// address that parses as a URL, not '" + value + "'");
    options.catalogueUrl = value;
    return true;
}

// Two different refusals: a name that sceneFromName() does not know, and a known scene with no
// entry in the table. `scene` changes only when both checks pass.
bool CommandLine::applyScene(const std::string& name, SceneList& scene) {
    std::string built;
    // Joined up front because both messages end with this list; the separator is left out before
    // the first name.
    for (const SceneEntry& entry : SceneTable::entries())
        built += std::string(built.empty() ? "" : ", ") + SceneTable::nameOf(entry.scene);
    SceneList named;
    if (!SceneTable::sceneFromName(name, named))
        return fail("--scene: no scene is named '" + name + "'; the built scenes are " + built);
    if (!SceneTable::find(named)) return fail("--scene: " + name + " is not built yet; the built scenes are " + built);
    scene = named;
    return true;
}

// Fetches the current flag's value. The part after '=' wins and may be empty, which is left for
// the caller to judge.
bool CommandLine::takeValue(const std::string& flag, std::string& value) {
    if (hasInlineValue_) {
        value = inlineValue_;
        return true;
    }
    if (index_ + 1 >= argc_) return fail(flag + " needs a value");
    // Moving index_ on keeps parse() from reading the value as a flag. The next argument is taken
    // whatever it looks like, so a value may begin with a dash.
    value = argv_[++index_];
    return true;
}

// Returns false so that a caller can record the message and give up in one expression.
bool CommandLine::fail(const std::string& message) {
    error_ = message;
    return false;
}

// Ranges, defaults and flag names are written out by hand here, so a change in applyFlag() needs
// one here too. VESU_CATALOGUE_URL has to be a string literal, as it is joined to its neighbours
// at compile time.
std::string CommandLine::usage() {
    return "usage: vesutarvok [FLAGS]\n"
           "Runs the book in a window, or headless.\n"
           "\n"
           "  --size WxH          window size in pixels (default 1366x768); headless: the surface size\n"
           "  --headless          no window: off-screen software drawing, SDL's dummy video and audio;\n"
           "                      frames advance exactly 1/60 s each (--frame-seconds)\n"
           "  --renderer sdl|gles the window's drawing: SDL's renderer (default) or GL ES 2 in the window\n"
           "  --frames N          stop after N frames (headless default: the script's length, or 300)\n"
           "  --screenshot FILE   write the last frame drawn as PNG when the run ends\n"
           "  --script FILE       replay timed input events from FILE (format: docs/desktop.md)\n"
           "  --data-dir DIR      where the book keeps its settings and the photo (default: the per-user\n"
           "                      data folder, $XDG_DATA_HOME/vesutarvok)\n"
           "  --language en|id    choose the book's language, as the reader would; it is stored\n"
           "  --read-along on|off light each word of the page text as the narration says it (stored;\n"
           "                      on by default)\n"
           "  --turn curl|button  turn pages by dragging their corner or by their buttons, as a parent\n"
           "                      would choose; it is stored\n"
           "  --read-through      a bot reads the whole book, playing every page, and prints one line\n"
           "                      per page (seconds, slow frames); fails naming the page that stuck\n"
           "  --read-through-out DIR  its page pictures and contact sheet (default: read-through)\n"
           "  --reads N           the read-through reads the book N times in one run (from the cover\n"
           "                      again after the credits), with each read's peak memory\n"
           "  --extra-touches SEED  the read-through adds stray touches (extra fingers, taps during\n"
           "                      turns) and back and menu keys, the same for the same SEED\n"
           "  --book-clock        headless frames run as fast as they can, and the narration lasts its\n"
           "                      file's length on the book's clock instead of playing on the audio device\n"
           "  --frame-seconds S   headless: each frame advances S seconds (default 1/60)\n"
           "  --draw-every N      headless: draw only every Nth frame (and those with a screenshot);\n"
           "                      every frame is still updated\n"
           "  --scene NAME        open the scene NAME (MainMenu, Page5, PageParent ...) after the splash,\n"
           "                      in place of the cover; only scenes already built\n"
           "  --scene-sheet FILE  headless: open every built scene in turn, picture each after its intro\n"
           "                      and put them all on one contact sheet, FILE (.png, or .jpg for JPEG);\n"
           "                      with --size for the screen's shape\n"
           "  --catalogue-url URL the catalogue server of the maker's other books (default: the build\n"
           "                      setting VESU_CATALOGUE_URL, " VESU_CATALOGUE_URL "); without the flag,\n"
           "                      the environment variable VESUTARVOK_CATALOGUE_URL gives it\n"
           "  --help              this text\n"
           "\n"
           "Window keys: Escape = back, F1 = menu; the mouse is one finger, touch screens give several.\n"
           "The engine log goes to stderr. Exit status: 0 done, 1 failure while running,\n"
           "2 bad command line or bad script line.\n";
}

}  // namespace vesu::desktop
