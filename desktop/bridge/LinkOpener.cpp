/*
 * Checks a link and hands it to an external program in a process of its own. open() goes ahead
 * only if isOpenable() agrees, and leaves the waiting to a detached thread.
 */
#include "desktop/bridge/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/TextPrefix.h"

extern char** environ;

using vesu::Log;

namespace {

constexpr const char* kDefaultProgram = "xdg-open";
std::string gProgram = kDefaultProgram;

}  // namespace

bool LinkOpener::isOpenable(const std::string& url) {
    using vesu::TextPrefix;
    bool web = TextPrefix::startsWithNoCase(url, "http://") || TextPrefix::startsWithNoCase(url, "https://");
    if (!web || url.size() > 4096) return false;
    // The bytes are read as unsigned so that those from 0x80 up, as in UTF-8 text, do not turn
    // negative and count as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    // Something must follow the scheme.
    return url.find("//") + 2 < url.size();
}

bool LinkOpener::open(const std::string& url) {
    if (!isOpenable(url)) {
        Log::error("DESKTOP: refused to open the link \"%s\": only http and https links are opened", url.c_str());
        return false;
    }
    std::string program = gProgram;
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, hence strerror(status) and not errno.
    int status = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (status != 0) {
        Log::error("DESKTOP: could not start %s for %s: %s", program.c_str(), url.c_str(), std::strerror(status));
        return false;
    }
    Log::info("DESKTOP: opening %s with %s", url.c_str(), program.c_str());
    // Reaped off the engine thread, so a slow opener neither blocks a frame nor stays a zombie.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

void LinkOpener::setProgram(const std::string& program) { gProgram = program.empty() ? kDefaultProgram : program; }
