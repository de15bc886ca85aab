// vesutarvok: the desktop program. Parses the command line, loads a replay
// script if one is given, and runs the application in a window or headless.
#include <cstdio>
#include <cstdlib>

#include "desktop/ApplicationFactory.h"
#include "desktop/AssetFolder.h"
#include "desktop/CommandLine.h"
#include "desktop/DesktopHost.h"
#include "desktop/InputScript.h"
#include "desktop/OptionChecks.h"
#include "desktop/ReadThrough.h"
#include "desktop/SceneSheet.h"
#include "engine/director/Application.h"

// Exit status is 2 for a bad command line, refused options or a bad script, 1 when the assets are
// not found, and otherwise what the run returned, unless a report or sheet fails after a clean
// run.
int main(int argc, char** argv) {
    using namespace vesu::desktop;
    DesktopOptions options;
    CommandLine commandLine;
    // The environment is consulted only after the arguments parse. getenv gives null when the
    // variable is unset, and that null is passed on as it is.
    if (!commandLine.parse(argc, argv, options) ||
        !commandLine.applyEnvironment(std::getenv(CommandLine::kCatalogueUrlVariable), options)) {
        std::fprintf(stderr, "vesutarvok: %s (see --help)\n", commandLine.getError().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    std::string refused;
    if (!OptionChecks::prepare(options, refused)) {
        std::fprintf(stderr, "vesutarvok: %s\n", refused.c_str());
        return 2;
    }
    options.assetsDir = AssetFolder::find(AssetFolder::programFolder());
    if (options.assetsDir.empty()) {
        std::string looked;
        for (const std::string& folder : AssetFolder::candidates(AssetFolder::programFolder()))
            looked += " " + folder;
        std::fprintf(stderr, "vesutarvok: the book's assets are not beside the program (looked in%s)\n", looked.c_str());
        return 1;
    }
    // Only the first candidate folder counts as installed; assets found in a later one leave this
    // false.
    options.installed = options.assetsDir == AssetFolder::candidates(AssetFolder::programFolder()).front();
    // Without a script path this stays unparsed and the host gets whatever events an untouched
    // script holds.
    InputScript script;
    if (!options.scriptPath.empty() && !script.parseFile(options.scriptPath)) {
        std::fprintf(stderr, "vesutarvok: bad script: %s\n", script.getError().c_str());
        return 2;
    }
    // A turn chosen on the command line is kept; only an empty one becomes "curl".
    if (options.readThrough && options.turn.empty()) options.turn = "curl";
    std::unique_ptr<SceneSheet> sheet;
    if (!options.sceneSheetPath.empty()) {
        // Only the pictures are drawn, as fast as the frames go.
        options.headless = options.bookClock = true;
        options.drawEvery = 600;
        sheet = std::make_unique<SceneSheet>(options.sceneSheetPath);
    }
    DesktopHost host(options, script.getEvents());
    // The host gets bare pointers to the reader and the sheet. Both are owned here until main
    // returns, so they outlive run() and can still be asked for their results.
    std::unique_ptr<ReadThrough> reader;
    if (options.readThrough) {
        reader = std::make_unique<ReadThrough>(options);
        host.setFrameDriver(reader.get());
    }
    if (sheet) host.setFrameDriver(sheet.get());
    std::unique_ptr<vesu::Application> application = createApplication(options);
    int status = host.run(*application);
    // The report is printed whatever the run returned, but its failure only replaces a status of
    // 0: a run that ended with 3 still exits with 3. The sheet below follows the same rule.
    if (reader && !reader->report(stdout, options.language) && status == 0) status = 1;
    if (sheet && !sheet->write() && status == 0) status = 1;
    return status;
}
